#include "support/chromium_browser.h"

#include <QDir>

#include <unistd.h>

namespace quorvel::test {

QProcess* startChromium(RealDesktop& desktop, const QString& profileFolder, const QStringList& addresses,
                        std::optional<quint16> proxyPort)
{
    QDir().mkpath(profileFolder);
    QStringList arguments{QStringLiteral("--user-data-dir=") + profileFolder,
                          QStringLiteral("--force-renderer-accessibility"), QStringLiteral("--no-first-run"),
                          QStringLiteral("--no-default-browser-check"), QStringLiteral("--password-store=basic"),
                          QStringLiteral("--disable-gpu"), QStringLiteral("--disable-background-networking"),
                          QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                          // Pages at plain addresses stay at them.
                          QStringLiteral("--disable-features=HttpsUpgrades,HttpsFirstBalancedModeAutoEnable")};
    // Chromium's sandbox refuses to run as root (containers run tests so); the flag's warning
    // bar is left out by --test-type.
    if (::geteuid() == 0)
        arguments << QStringLiteral("--no-sandbox") << QStringLiteral("--test-type");
    if (proxyPort)
        arguments << QStringLiteral("--proxy-server=http://127.0.0.1:%1").arg(*proxyPort);
    return desktop.launch(QStringLiteral("chromium"), arguments + addresses);
}

} // namespace quorvel::test
