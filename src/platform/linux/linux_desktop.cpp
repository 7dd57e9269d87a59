#include "platform/linux/linux_desktop.h"

#include "platform/accessible_browser_tabs.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/desktop_permissions.h"
#include "platform/linux/desktop_workspace.h"
#include "platform/linux/gnome_system_shortcuts.h"
#include "platform/linux/on_demand_services.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_event_taps.h"
#include "platform/linux/x11/x11_hot_keys.h"
#include "platform/linux/x11/x11_input_grab.h"
#include "platform/linux/x11/x11_input_monitor.h"
#include "platform/linux/x11/x11_pasteboard.h"
#include "platform/linux/x11/x11_primary_selection.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/linux/x11/x11_window_raiser.h"
#include "platform/linux/x11/xkb_keyboard_layout.h"
#include "platform/linux/x11/xtest_event_poster.h"
#include "platform/linux/xdg_autostart.h"
#include "platform/qt/qt_appearance.h"
#include "platform/qt/qt_pasteboard.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_screens.h"

#include <QGuiApplication>
#include <QScreen>

namespace quorvel {

namespace {

qreal pixelsPerPoint()
{
    const QScreen* primary = QGuiApplication::primaryScreen();
    return primary ? primary->devicePixelRatio() : 1.0;
}

} // namespace

LinuxDesktop::LinuxDesktop()
{
    const QByteArray display = qtX11DisplayName();
    schedulerService = std::make_unique<QtScheduler>();
    workspaceService = std::make_unique<DesktopWorkspace>(display);
    screensService = std::make_unique<QtScreens>();
    defaultsService = Defaults::openApplicationDefaults();
    inputMonitorService = std::make_unique<X11InputMonitor>(*screensService, display);
    auto keyboard = std::make_unique<XkbKeyboardLayout>(display);
    systemShortcutsService = std::make_unique<GnomeSystemShortcuts>(*keyboard);
    keyboardLayoutService = std::move(keyboard);
    windowListService = std::make_unique<X11WindowList>(display, pixelsPerPoint());
    accessibilityService = std::make_unique<AtspiAccessibility>(
        *windowListService,
        [raiser = std::make_shared<X11WindowRaiser>(display)](quint32 window) { return raiser->raise(window); },
        pixelsPerPoint());
    // Browsers here take no scripts; their tabs are read through the accessibility bus.
    browserScriptingService = std::make_unique<AccessibleBrowserTabs>(*accessibilityService);
    eventPosterService = std::make_unique<XTestEventPoster>(display, pixelsPerPoint());
    // The clipboard is served by a connection of our own wherever there is an X server, so
    // what a delivery writes is what other applications paste.
    if (auto x11Clipboard = X11Pasteboard::open(display))
        pasteboardService = std::move(x11Clipboard);
    else
        pasteboardService = std::make_unique<QtPasteboard>();
    textSelectionService = std::make_unique<X11PrimarySelection>(display);
    audioInputService = std::make_unique<OnDemandAudioInput>();
    soundPlayerService = std::make_unique<OnDemandSoundPlayer>();
    speechRecognizerService = std::make_unique<OnDemandSpeechRecognizer>();
    permissionsService = std::make_unique<DesktopPermissions>(
        !display.isEmpty(), [accessibility = accessibilityService.get()] { return accessibility->isProcessTrusted(); },
        [audio = audioInputService.get()] { return audio->hasMicrophone(); });
    appearanceService = std::make_unique<QtAppearance>();
    eventTapsService = std::make_unique<X11EventTaps>(display, pixelsPerPoint());
    hotKeysService = std::make_unique<X11HotKeys>(display);
    inputGrabService = std::make_unique<X11InputGrab>(display, pixelsPerPoint());
    videoProbeService = std::make_unique<OnDemandVideoProbe>();
    screenCaptureService = std::make_unique<X11ScreenCapture>(display, *windowListService, pixelsPerPoint());
    textRecognizerService = std::make_unique<OnDemandTextRecognizer>(pixelsPerPoint());
    screenRecorderService = std::make_unique<OnDemandScreenRecorder>(*screensService, display);
    loginItemsService = std::make_unique<XdgAutostart>(XdgAutostart::forThisProcess());
}

} // namespace quorvel
