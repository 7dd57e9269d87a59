#pragma once

#include "platform/accessibility.h"
#include "platform/appearance.h"
#include "platform/audio_input.h"
#include "platform/browser_scripting.h"
#include "platform/defaults.h"
#include "platform/event_poster.h"
#include "platform/event_taps.h"
#include "platform/hot_keys.h"
#include "platform/input_grab.h"
#include "platform/input_monitor.h"
#include "platform/keyboard_layout.h"
#include "platform/login_items.h"
#include "platform/pasteboard.h"
#include "platform/permissions.h"
#include "platform/scheduler.h"
#include "platform/screen_capture.h"
#include "platform/screen_recorder.h"
#include "platform/screens.h"
#include "platform/sound_player.h"
#include "platform/speech_recognizer.h"
#include "platform/system_shortcuts.h"
#include "platform/text_recognizer.h"
#include "platform/text_selection.h"
#include "platform/video_probe.h"
#include "platform/window_list.h"
#include "platform/workspace.h"

#include <memory>

namespace quorvel {

// Owns one implementation of every platform service. The application shell makes it
// once and hands the services down; nothing else knows which implementation runs.
class Platform {
public:
    virtual ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    Scheduler& scheduler() const { return *schedulerService; }
    Workspace& workspace() const { return *workspaceService; }
    Screens& screens() const { return *screensService; }
    Defaults& defaults() const { return *defaultsService; }
    InputMonitor& inputMonitor() const { return *inputMonitorService; }
    KeyboardLayout& keyboardLayout() const { return *keyboardLayoutService; }
    VideoProbe& videoProbe() const { return *videoProbeService; }
    Accessibility& accessibility() const { return *accessibilityService; }
    BrowserScripting& browserScripting() const { return *browserScriptingService; }
    WindowList& windowList() const { return *windowListService; }
    Permissions& permissions() const { return *permissionsService; }
    Appearance& appearance() const { return *appearanceService; }
    EventTaps& eventTaps() const { return *eventTapsService; }
    HotKeys& hotKeys() const { return *hotKeysService; }
    InputGrab& inputGrab() const { return *inputGrabService; }
    SystemShortcuts& systemShortcuts() const { return *systemShortcutsService; }
    ScreenCapture& screenCapture() const { return *screenCaptureService; }
    TextRecognizer& textRecognizer() const { return *textRecognizerService; }
    EventPoster& eventPoster() const { return *eventPosterService; }
    Pasteboard& pasteboard() const { return *pasteboardService; }
    ScreenRecorder& screenRecorder() const { return *screenRecorderService; }
    AudioInput& audioInput() const { return *audioInputService; }
    SoundPlayer& soundPlayer() const { return *soundPlayerService; }
    SpeechRecognizer& speechRecognizer() const { return *speechRecognizerService; }
    TextSelection& textSelection() const { return *textSelectionService; }
    LoginItems& loginItems() const { return *loginItemsService; }

protected:
    Platform() = default;

    std::unique_ptr<Scheduler> schedulerService;
    std::unique_ptr<Workspace> workspaceService;
    std::unique_ptr<Screens> screensService;
    std::unique_ptr<Defaults> defaultsService;
    std::unique_ptr<InputMonitor> inputMonitorService;
    std::unique_ptr<KeyboardLayout> keyboardLayoutService;
    std::unique_ptr<VideoProbe> videoProbeService;
    std::unique_ptr<Accessibility> accessibilityService;
    std::unique_ptr<BrowserScripting> browserScriptingService;
    std::unique_ptr<WindowList> windowListService;
    std::unique_ptr<Permissions> permissionsService;
    std::unique_ptr<Appearance> appearanceService;
    std::unique_ptr<EventTaps> eventTapsService;
    std::unique_ptr<HotKeys> hotKeysService;
    std::unique_ptr<InputGrab> inputGrabService;
    std::unique_ptr<SystemShortcuts> systemShortcutsService;
    std::unique_ptr<ScreenCapture> screenCaptureService;
    std::unique_ptr<TextRecognizer> textRecognizerService;
    std::unique_ptr<EventPoster> eventPosterService;
    std::unique_ptr<Pasteboard> pasteboardService;
    std::unique_ptr<ScreenRecorder> screenRecorderService;
    std::unique_ptr<AudioInput> audioInputService;
    std::unique_ptr<SoundPlayer> soundPlayerService;
    std::unique_ptr<SpeechRecognizer> speechRecognizerService;
    std::unique_ptr<TextSelection> textSelectionService;
    std::unique_ptr<LoginItems> loginItemsService;
};

// The desktop this process runs on, or the simulated one when QUORVEL_PLATFORM=sim.
std::unique_ptr<Platform> createPlatform();

} // namespace quorvel
