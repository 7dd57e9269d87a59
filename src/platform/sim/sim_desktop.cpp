#include "platform/sim/sim_desktop.h"

#include "platform/qt/qt_scheduler.h"

namespace quorvel::sim {

namespace {

// Puts a simulated service into its platform slot and keeps the typed pointer that
// scripts it.
template <typename Simulated, typename Service> Simulated* place(std::unique_ptr<Service>& slot)
{
    auto made = std::make_unique<Simulated>();
    Simulated* typed = made.get();
    slot = std::move(made);
    return typed;
}

} // namespace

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
    simWorkspace = workspace.get();
    workspaceService = std::move(workspace);
    defaultsService = Defaults::openApplicationDefaults();

    simScreens = place<SimScreens>(screensService);
    simKeyboard = place<SimKeyboardLayout>(keyboardLayoutService);
    simWindows = place<SimWindowList>(windowListService);
    simPermissions = place<SimPermissions>(permissionsService);
    simAppearance = place<SimAppearance>(appearanceService);
    auto accessibility = std::make_unique<SimAccessibility>(*simPermissions);
    simAccessibility = accessibility.get();
    accessibilityService = std::move(accessibility);
    simBrowsers = place<SimBrowserScripting>(browserScriptingService);
    simMovies = place<SimVideoProbe>(videoProbeService);

    // An application that quits takes its windows with it.
    QObject::connect(
        simWorkspace, &Workspace::didTerminateApplication, simWorkspace,
        [list = simWindows](const RunningApplication& ended) { list->closeWindowsOf(ended.processIdentifier); });
    simInputMonitor = place<SimInputMonitor>(inputMonitorService);
    simEventTaps = place<SimEventTaps>(eventTapsService);
    simHotKeys = place<SimHotKeys>(hotKeysService);
    simGrab = place<SimInputGrab>(inputGrabService);
    simShortcuts = place<SimSystemShortcuts>(systemShortcutsService);
    auto screenCapture = std::make_unique<SimScreenCapture>(*simScreens, *simWindows);
    simScreenCapture = screenCapture.get();
    screenCaptureService = std::move(screenCapture);
    simTextRecognizer = place<SimTextRecognizer>(textRecognizerService);
    auto poster = std::make_unique<SimEventPoster>(*simAccessibility);
    simEventPoster = poster.get();
    eventPosterService = std::move(poster);
    simPasteboard = place<SimPasteboard>(pasteboardService);
    simScreenRecorder = place<SimScreenRecorder>(screenRecorderService);
    simMicrophone = place<SimAudioInput>(audioInputService);
    simSounds = place<SimSoundPlayer>(soundPlayerService);
    simSpeech = place<ScriptedSpeechRecognizer>(speechRecognizerService);
    simSelections = place<SimTextSelection>(textSelectionService);
    simLogin = place<SimLoginItems>(loginItemsService);
}

SimDesktop::~SimDesktop() = default;

VirtualScheduler& SimDesktop::time() const
{
    Q_ASSERT_X(virtualScheduler, "SimDesktop::time", "this desktop runs on real time");
    return *virtualScheduler;
}

} // namespace quorvel::sim
