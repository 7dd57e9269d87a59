#include "support/chromium_browser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <unistd.h>

namespace quorvel::test {

QProcess* startChromium(RealDesktop& desktop, const QString& profileFolder, const QStringList& addresses,
                        std::optional<quint16> proxyPort, const QStringList& moreSwitches)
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
    return desktop.launch(QStringLiteral("chromium"), arguments + moreSwitches + addresses);
}

QProcess* openInChromium(RealDesktop& desktop, const QTemporaryDir& folder, const QByteArray& html,
                         const QString& anchor)
{
    QFile page(folder.filePath(QStringLiteral("page.html")));
    if (!page.open(QIODevice::WriteOnly))
        return nullptr;
    page.write(html);
    page.close();
    return startChromium(desktop, folder.filePath(QStringLiteral("chromium-profile")),
                         {QUrl::fromLocalFile(page.fileName()).toString() + QLatin1Char('#') + anchor}, std::nullopt,
                         {QStringLiteral("--window-position=0,0"), QStringLiteral("--window-size=1280,1000")});
}

} // namespace quorvel::test
