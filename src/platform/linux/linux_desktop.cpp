#include "linux_desktop.h"

#include "platform/linux/desktop_input_monitor.h"
#include "platform/linux/desktop_workspace.h"
#include "platform/linux/qt_scheduler.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/xkb_keyboard_layout.h"

namespace quorvel {

LinuxDesktop::LinuxDesktop()
{
    schedulerService = std::make_unique<QtScheduler>();
    workspaceService = std::make_unique<DesktopWorkspace>();
    screensService = std::make_unique<QtScreens>();
    defaultsService = Defaults::openApplicationDefaults();
    inputMonitorService = std::make_unique<DesktopInputMonitor>();
    keyboardLayoutService = std::make_unique<XkbKeyboardLayout>();
}

} // namespace quorvel
