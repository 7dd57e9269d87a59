#pragma once

#include "platform/browser_scripting.h"
#include "platform/workspace.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

namespace quorvel {

class Flow;
class Platform;
struct Starters;

// Whether the application is a browser whose front page can be read.
bool isReadableBrowser(BrowserScripting& scripting, const RunningApplication& application);

// Reads the browser's front page off the main thread and hands it to `done` on the main
// thread, unless `context` has gone meanwhile.
void readFrontPage(BrowserScripting& scripting, const RunningApplication& browser, const QObject* context,
                   std::function<void(BrowserReader::Result)> done);

// Sends the front browser tab as a link: its title and address. Holds no state; a page
// read that comes back after the flow has gone is dropped. Main thread.
class PageStarter final : public QObject {
    Q_OBJECT
public:
    PageStarter(Flow& flow, Platform& platform, QObject* parent = nullptr);

    // Makes it the flow's starter of the page action.
    void connectTo(Starters& starters);

    void takePage();

private:
    using Source = std::optional<RunningApplication>;

    void handlePage(const BrowserReader::Result& page, const Source& source);

    QPointer<Flow> flow;
    Platform& platform;
};

} // namespace quorvel
