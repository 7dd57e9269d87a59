#include "model/agents/web_tab.h"

#include "platform/web_browsers.h"

#include <QUrl>

namespace quorvel {

std::optional<BrowserFamily> WebTab::family(const QString& bundleIdentifier)
{
    return scriptedBrowserFamily(bundleIdentifier);
}

bool WebTab::sameHost(const QString& a, const QString& b)
{
    const QString hostA = QUrl(a).host();
    const QString hostB = QUrl(b).host();
    return !hostA.isEmpty() && !hostB.isEmpty() && hostA.compare(hostB, Qt::CaseInsensitive) == 0;
}

} // namespace quorvel
