#pragma once

#include "support/real_desktop.h"

#include <QProcess>
#include <QString>
#include <QStringList>

#include <unistd.h>

namespace quorvel::test {

// Debian's Chromium on the real desktop with a throwaway profile in `profile`, its renderer
// accessibility on, going through the HTTP proxy at `proxyPort` (0 for none); null when it
// is not installed.
inline QProcess* launchChromium(RealDesktop& desktop, const QString& profile, const QStringList& addresses,
                                quint16 proxyPort = 0)
{
    QStringList arguments{QStringLiteral("--user-data-dir=") + profile, QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"), QStringLiteral("--password-store=basic"),
                          QStringLiteral("--force-renderer-accessibility")};
    // The sandbox refuses to start as root, which containers often are.
    if (::geteuid() == 0)
        arguments.append(QStringLiteral("--no-sandbox"));
    if (proxyPort != 0)
        arguments.append(QStringLiteral("--proxy-server=http://127.0.0.1:%1").arg(proxyPort));
    return desktop.launch(QStringLiteral("chromium"), arguments + addresses);
}

} // namespace quorvel::test
