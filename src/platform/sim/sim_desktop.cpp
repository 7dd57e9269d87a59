#include "sim_desktop.h"

#include "platform/linux/qt_scheduler.h"

namespace quorvel::sim {

SimDesktop::SimDesktop(Clock clock)
{
    if (clock == Clock::virtualTime) {
        auto scheduler = std::make_unique<VirtualScheduler>();
        virtualScheduler = scheduler.get();
        schedulerService = std::move(scheduler);
    } else {
        schedulerService = std::make_unique<QtScheduler>();
    }
    auto workspace = std::make_unique<SimWorkspace>(*schedulerService);
    auto screens = std::make_unique<SimScreens>();
    simWorkspace = workspace.get();
    simScreens = screens.get();
    workspaceService = std::move(workspace);
    screensService = std::move(screens);
    defaultsService = Defaults::openApplicationDefaults();
    auto inputMonitor = std::make_unique<SimInputMonitor>();
    simInputMonitor = inputMonitor.get();
    inputMonitorService = std::move(inputMonitor);
    auto keyboard = std::make_unique<SimKeyboardLayout>();
    simKeyboard = keyboard.get();
    keyboardLayoutService = std::move(keyboard);
}

SimDesktop::~SimDesktop() = default;

VirtualScheduler& SimDesktop::time() const
{
    Q_ASSERT_X(virtualScheduler, "SimDesktop::time", "this desktop runs on real time");
    return *virtualScheduler;
}

} // namespace quorvel::sim
