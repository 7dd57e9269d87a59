#include "model/agents/web_tab.h"

#include <QUrl>

namespace quorvel {

const QStringList WebTab::safariBrowsers = {
    QStringLiteral("com.apple.Safari"),
    QStringLiteral("com.apple.SafariTechnologyPreview"),
};

const QStringList WebTab::chromiumBrowsers = {
    QStringLiteral("com.google.Chrome"),          QStringLiteral("com.google.Chrome.canary"),
    QStringLiteral("com.brave.Browser"),          QStringLiteral("com.microsoft.edgemac"),
    QStringLiteral("company.thebrowser.Browser"), QStringLiteral("company.thebrowser.dia"),
    QStringLiteral("com.operasoftware.Opera"),    QStringLiteral("com.vivaldi.Vivaldi"),
};

std::optional<BrowserFamily> WebTab::family(const QString& bundleIdentifier)
{
    if (safariBrowsers.contains(bundleIdentifier))
        return BrowserFamily::safari;
    if (chromiumBrowsers.contains(bundleIdentifier))
        return BrowserFamily::chromium;
    return std::nullopt;
}

bool WebTab::sameHost(const QString& a, const QString& b)
{
    const QString hostA = QUrl(a).host();
    const QString hostB = QUrl(b).host();
    return !hostA.isEmpty() && !hostB.isEmpty() && hostA.compare(hostB, Qt::CaseInsensitive) == 0;
}

} // namespace quorvel
