#pragma once

// Debian's Chromium for tests that drive a real browser of the other family: a throwaway
// profile, no first-run pages, and its renderer's accessibility on, as a user with a screen
// reader or an accessibility bus gets it.

#include "support/real_desktop.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

namespace quorvel::test {

// Opens `html` (written to a page in `folder`) at `anchor` in Chromium with a profile of its
// own in `folder`; none when Chromium is not installed.
inline QProcess* openInChromium(RealDesktop& desktop, const QTemporaryDir& folder, const QByteArray& html,
                                const QString& anchor)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (program.isEmpty())
        return nullptr;
    QFile page(folder.filePath(QStringLiteral("page.html")));
    if (!page.open(QIODevice::WriteOnly))
        return nullptr;
    page.write(html);
    page.close();
    QStringList arguments{QStringLiteral("--user-data-dir=") + folder.filePath(QStringLiteral("chromium-profile")),
                          QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"),
                          QStringLiteral("--force-renderer-accessibility"),
                          QStringLiteral("--password-store=basic"),
                          QStringLiteral("--disable-gpu"),
                          QStringLiteral("--window-position=0,0"),
                          QStringLiteral("--window-size=1280,1000")};
    // Chromium refuses to start its sandbox as root, as in a container's test run.
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox");
    arguments << QUrl::fromLocalFile(page.fileName()).toString() + QLatin1Char('#') + anchor;
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("GNOME_ACCESSIBILITY"), QStringLiteral("1"));
    return desktop.launch(program, arguments, extra);
}

} // namespace quorvel::test
