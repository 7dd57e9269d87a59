#include "platform/web_browsers.h"

#include "platform/application_categories.h"
#include "platform/linux/linux_application_identity.h"

namespace quorvel {

namespace {

// Browsers outside the script families that the desktop's identifier table names.
const QStringList& otherKnownBrowsers()
{
    static const QStringList browsers = {QStringLiteral("org.mozilla.firefox"),
                                         QStringLiteral("org.chromium.Chromium")};
    return browsers;
}

bool isKnownBrowser(const QString& bundleIdentifier)
{
    return scriptedBrowserFamily(bundleIdentifier) || otherKnownBrowsers().contains(bundleIdentifier);
}

} // namespace

const QStringList& safariFamilyBrowsers()
{
    static const QStringList browsers = {
        QStringLiteral("com.apple.Safari"),
        QStringLiteral("com.apple.SafariTechnologyPreview"),
    };
    return browsers;
}

const QStringList& chromiumFamilyBrowsers()
{
    static const QStringList browsers = {
        QStringLiteral("com.google.Chrome"),          QStringLiteral("com.google.Chrome.canary"),
        QStringLiteral("com.brave.Browser"),          QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("company.thebrowser.Browser"), QStringLiteral("company.thebrowser.dia"),
        QStringLiteral("com.operasoftware.Opera"),    QStringLiteral("com.vivaldi.Vivaldi"),
    };
    return browsers;
}

std::optional<BrowserFamily> scriptedBrowserFamily(const QString& bundleIdentifier)
{
    if (safariFamilyBrowsers().contains(bundleIdentifier))
        return BrowserFamily::safari;
    if (chromiumFamilyBrowsers().contains(bundleIdentifier))
        return BrowserFamily::chromium;
    return std::nullopt;
}

bool isWebBrowser(const QString& bundleIdentifier, const QString& entryPath)
{
    if (bundleIdentifier.isEmpty())
        return false;
    if (entryCategories(entryPath).contains(QStringLiteral("WebBrowser")))
        return true;
    // A desktop id or program name that the table knows stands for its model identifier.
    return isKnownBrowser(bundleIdentifier) || isKnownBrowser(knownApplicationIdentifier(bundleIdentifier));
}

bool isWebBrowser(const RunningApplication& application)
{
    return isWebBrowser(application.bundleIdentifier, application.bundlePath);
}

} // namespace quorvel
