#pragma once

#include "platform/platform.h"
#include "platform/sim/scripted_speech_recognizer.h"
#include "platform/sim/sim_accessibility.h"
#include "platform/sim/sim_appearance.h"
#include "platform/sim/sim_audio_input.h"
#include "platform/sim/sim_browser_scripting.h"
#include "platform/sim/sim_event_poster.h"
#include "platform/sim/sim_event_taps.h"
#include "platform/sim/sim_hot_keys.h"
#include "platform/sim/sim_input_grab.h"
#include "platform/sim/sim_input_monitor.h"
#include "platform/sim/sim_keyboard_layout.h"
#include "platform/sim/sim_login_items.h"
#include "platform/sim/sim_pasteboard.h"
#include "platform/sim/sim_permissions.h"
#include "platform/sim/sim_screen_capture.h"
#include "platform/sim/sim_screen_recorder.h"
#include "platform/sim/sim_screens.h"
#include "platform/sim/sim_sound_player.h"
#include "platform/sim/sim_system_shortcuts.h"
#include "platform/sim/sim_text_recognizer.h"
#include "platform/sim/sim_text_selection.h"
#include "platform/sim/sim_video_probe.h"
#include "platform/sim/sim_window_list.h"
#include "platform/sim/sim_workspace.h"
#include "platform/sim/virtual_scheduler.h"

namespace quorvel::sim {

// A small simulated desktop with virtual time: what tests and QUORVEL_PLATFORM=sim run
// against. The typed accessors script it and read its state back.
class SimDesktop final : public Platform {
public:
    // Tests run on virtual time; the application under QUORVEL_PLATFORM=sim on real time.
    enum class Clock { virtualTime, realTime };

    explicit SimDesktop(Clock clock = Clock::virtualTime);
    ~SimDesktop() override;

    // Only with virtual time.
    VirtualScheduler& time() const;
    SimWorkspace& apps() const { return *simWorkspace; }
    SimScreens& displays() const { return *simScreens; }
    SimInputMonitor& otherApplicationsInput() const { return *simInputMonitor; }
    SimKeyboardLayout& keyboard() const { return *simKeyboard; }
    SimAccessibility& axTree() const { return *simAccessibility; }
    SimBrowserScripting& browsers() const { return *simBrowsers; }
    SimWindowList& windows() const { return *simWindows; }
    SimPermissions& privacy() const { return *simPermissions; }
    SimAppearance& theme() const { return *simAppearance; }
    SimEventTaps& inputTaps() const { return *simEventTaps; }
    SimHotKeys& hotKeyRegistry() const { return *simHotKeys; }
    SimInputGrab& grabs() const { return *simGrab; }
    SimVideoProbe& movies() const { return *simMovies; }
    SimSystemShortcuts& shortcuts() const { return *simShortcuts; }
    SimScreenCapture& screenPictures() const { return *simScreenCapture; }
    SimTextRecognizer& textReader() const { return *simTextRecognizer; }
    SimEventPoster& syntheticInput() const { return *simEventPoster; }
    SimPasteboard& clipboard() const { return *simPasteboard; }
    SimScreenRecorder& screenRecordings() const { return *simScreenRecorder; }
    SimAudioInput& microphone() const { return *simMicrophone; }
    SimSoundPlayer& sounds() const { return *simSounds; }
    ScriptedSpeechRecognizer& speech() const { return *simSpeech; }
    SimTextSelection& selections() const { return *simSelections; }
    SimLoginItems& login() const { return *simLogin; }

private:
    VirtualScheduler* virtualScheduler = nullptr;
    SimWorkspace* simWorkspace;
    SimScreens* simScreens;
    SimInputMonitor* simInputMonitor;
    SimKeyboardLayout* simKeyboard;
    SimAccessibility* simAccessibility;
    SimBrowserScripting* simBrowsers;
    SimWindowList* simWindows;
    SimPermissions* simPermissions;
    SimAppearance* simAppearance;
    SimEventTaps* simEventTaps;
    SimHotKeys* simHotKeys;
    SimInputGrab* simGrab;
    SimVideoProbe* simMovies;
    SimSystemShortcuts* simShortcuts;
    SimScreenCapture* simScreenCapture;
    SimTextRecognizer* simTextRecognizer;
    SimEventPoster* simEventPoster;
    SimPasteboard* simPasteboard;
    SimScreenRecorder* simScreenRecorder;
    SimAudioInput* simMicrophone;
    SimSoundPlayer* simSounds;
    ScriptedSpeechRecognizer* simSpeech;
    SimTextSelection* simSelections;
    SimLoginItems* simLogin;
};

} // namespace quorvel::sim
