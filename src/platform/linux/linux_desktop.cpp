#include "linux_desktop.h"

#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/desktop_permissions.h"
#include "platform/linux/desktop_workspace.h"
#include "platform/linux/ffmpeg_video_probe.h"
#include "platform/linux/gnome_system_shortcuts.h"
#include "platform/linux/qt_appearance.h"
#include "platform/linux/qt_pasteboard.h"
#include "platform/linux/ffmpeg_video_probe.h"
#include "platform/linux/qt_scheduler.h"
#include "platform/linux/qt_screens.h"
#include "platform/linux/unavailable_browser_scripting.h"
#include "platform/linux/unavailable_event_taps.h"
#include "platform/linux/unavailable_hot_keys.h"
#include "platform/linux/x11_input_monitor.h"
#include "platform/linux/x11_window_list.h"
#include "platform/linux/x11_window_raiser.h"
#include "platform/linux/xkb_keyboard_layout.h"
#include "platform/linux/xtest_event_poster.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorvel {

namespace {

// The display Qt draws on, or none when the application runs on another platform
// (offscreen in tests, Wayland).
QByteArray x11DisplayName()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    return qgetenv("DISPLAY");
}

qreal pixelsPerPoint()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->devicePixelRatio() : 1.0;
}

} // namespace

LinuxDesktop::LinuxDesktop()
{
    schedulerService = std::make_unique<QtScheduler>();
    workspaceService = std::make_unique<DesktopWorkspace>();
    screensService = std::make_unique<QtScreens>();
    defaultsService = Defaults::openApplicationDefaults();
    inputMonitorService = std::make_unique<X11InputMonitor>(*screensService, x11DisplayName());
    auto keyboard = std::make_unique<XkbKeyboardLayout>();
    systemShortcutsService = std::make_unique<GnomeSystemShortcuts>(*keyboard);
    keyboardLayoutService = std::move(keyboard);
    browserScriptingService = std::make_unique<UnavailableBrowserScripting>();
    windowListService = std::make_unique<X11WindowList>(x11DisplayName(), pixelsPerPoint());
    accessibilityService = std::make_unique<AtspiAccessibility>(
        *windowListService,
        [raiser = std::make_shared<X11WindowRaiser>(x11DisplayName())](quint32 window) { return raiser->raise(window); },
        pixelsPerPoint());
    eventPosterService = std::make_unique<XTestEventPoster>(x11DisplayName(), pixelsPerPoint());
    pasteboardService = std::make_unique<QtPasteboard>();
    permissionsService = std::make_unique<DesktopPermissions>(
        !x11DisplayName().isEmpty(), [accessibility = accessibilityService.get()] { return accessibility->isProcessTrusted(); });
    appearanceService = std::make_unique<QtAppearance>();
    eventTapsService = std::make_unique<UnavailableEventTaps>();
    hotKeysService = std::make_unique<UnavailableHotKeys>();
    videoProbeService = std::make_unique<FfmpegVideoProbe>();
}

} // namespace quorvel
