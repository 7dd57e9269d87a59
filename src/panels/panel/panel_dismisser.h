#pragma once

#include "platform/input_monitor.h"

#include <functional>
#include <memory>
#include <vector>

class QObject;

namespace quorvel {

class FloatingPanel;

// Dismisses a panel when the user clicks outside it (in another application or in another
// of our windows) or presses Esc in another application. Clicks are never swallowed: they
// still reach their target. It removes itself when the panel closes, and its owner may
// remove it earlier; destroying it removes it too. `dismiss` may run more than once.
class PanelDismisser {
public:
    PanelDismisser(InputMonitor& monitor, FloatingPanel& panel, std::function<void()> dismiss);
    ~PanelDismisser();
    PanelDismisser(const PanelDismisser&) = delete;
    PanelDismisser& operator=(const PanelDismisser&) = delete;

    // Removes every monitor; a second call does nothing.
    void remove();

private:
    InputMonitor& monitor;
    std::vector<InputMonitor::MonitorId> globalMonitors;
    std::unique_ptr<QObject> clicksInOurWindows;
};

} // namespace quorvel
