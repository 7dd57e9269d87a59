#include "delivery/browser_pages.h"

#include "model/agents/web_tab.h"

namespace quorvel {

BrowserReader::Result frontPage(BrowserScripting& scripting, const RunningApplication& browser)
{
    const auto family = WebTab::family(browser.bundleIdentifier);
    if (!family)
        return BrowserReader::Result::none();
    BrowserReader::Result result = scripting.frontTab(browser.bundleIdentifier, *family);
    if (result.kind() == BrowserReader::Result::Kind::page && result.url().isEmpty())
        return BrowserReader::Result::none();
    return result;
}

bool canAutomate(BrowserScripting& scripting, const QString& bundleIdentifier)
{
    return !bundleIdentifier.isEmpty() && scripting.canAutomate(bundleIdentifier);
}

} // namespace quorvel
