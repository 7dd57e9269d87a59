#include "flow/page_starter.h"

#include "delivery/browser_pages.h"
#include "flow/flow.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "platform/background_queue.h"
#include "platform/main_queue.h"
#include "platform/platform.h"

namespace quorvel {

bool isReadableBrowser(BrowserScripting& scripting, const RunningApplication& application)
{
    return browserFamily(scripting, application).has_value();
}

void readFrontPage(BrowserScripting& scripting, const RunningApplication& browser, const QObject* context,
                   std::function<void(BrowserReader::Result)> done)
{
    // The browser answers over its own connection; the main thread does not wait for it.
    // The guard is made here and only read back on the main thread.
    runInBackground(QualityOfService::userInitiated,
                    [&scripting, browser, guard = QPointer<const QObject>(context), done = std::move(done)] {
                        const BrowserReader::Result page = frontPage(scripting, browser);
                        performOnMainRunLoop([guard, done, page] {
                            if (guard)
                                done(page);
                        });
                    });
}

PageStarter::PageStarter(Flow& flow, Platform& platform, QObject* parent)
    : QObject(parent)
    , flow(&flow)
    , platform(platform)
{
}

void PageStarter::connectTo(Starters& starters)
{
    starters.takePage = [self = QPointer<PageStarter>(this)] {
        if (self)
            self->takePage();
    };
}

void PageStarter::takePage()
{
    if (!flow)
        return;
    const Source source = frontmostOtherApp(platform.workspace());
    if (!source) {
        flow->captureCameToNothing();
        return flow->showResult(QStringLiteral("No web page"), QStringLiteral("Open a page in your browser first."));
    }
    if (!isReadableBrowser(platform.browserScripting(), *source)) {
        flow->captureCameToNothing();
        return flow->showResult(
            QStringLiteral("That isn't a browser"),
            QStringLiteral("Open a page in Firefox, Chrome, Chromium, Brave or Edge, then press the "
                           "shortcut there."));
    }
    readFrontPage(platform.browserScripting(), *source, this,
                  [this, source](const BrowserReader::Result& page) { handlePage(page, source); });
}

void PageStarter::handlePage(const BrowserReader::Result& page, const Source& source)
{
    if (!flow)
        return;
    switch (page.kind()) {
    case BrowserReader::Result::Kind::notAllowed:
        flow->captureCameToNothing();
        return flow->showPermissionPanel(PermissionPanel::automation);
    case BrowserReader::Result::Kind::none:
        flow->captureCameToNothing();
        return flow->showResult(QStringLiteral("No page found"), QStringLiteral("That browser has no open page."));
    case BrowserReader::Result::Kind::page:
        return flow->deliver(Payload::Link{page.title(), page.url()}, source);
    }
}

} // namespace quorvel
