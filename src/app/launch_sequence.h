#pragma once

#include <chrono>

namespace quorvel {

// The steps of start-up. `runLaunchSequence` takes them in their fixed order; the
// application shell carries them out.
class LaunchSteps {
public:
    static constexpr std::chrono::seconds pruneInterval{3600};
    static constexpr std::chrono::milliseconds warmUpDelay{1000};

    virtual ~LaunchSteps() = default;

    virtual bool isTestRun() = 0;
    // True when another copy runs and has taken this start's arguments.
    virtual bool forwardToRunningCopy() = 0;
    virtual void quit() = 0;
    // The long-lived services, made only once this copy knows it is the only one.
    virtual void makeServices() = 0;
    virtual void registerFonts() = 0;
    // The one main menu the windows take their menu bars from.
    virtual void installMainMenu() = 0;
    // Prunes the history and the handoffs folder now and then every `pruneInterval`.
    virtual void startPruning() = 0;
    virtual void startAgentRegistry() = 0;
    virtual void makeTrayItem() = 0;
    // Hands shortcut presses to the send flow, then registers every stored shortcut.
    virtual void connectShortcuts() = 0;
    // The side mouse button and the held dictation key, from the settings.
    virtual void refreshInputTriggers() = 0;
    // Starts the update checker, right before the usage notes.
    virtual void startUpdates() = 0;
    virtual void startUsageNotes() = 0;
    // Warms up once, `warmUpDelay` from now, without waiting for it.
    virtual void scheduleWarmUp() = 0;
    // The theme and the application icon from the settings.
    virtual void applyLook() = 0;
    // The links this copy was started with.
    virtual void handleOwnArguments() = 0;
    // The setup, at the end of launching, until it was finished once.
    virtual void openSetupUnlessFinished() = 0;
};

// Start-up, strictly in order; a test run or a second copy stops it early.
void runLaunchSequence(LaunchSteps& steps);

} // namespace quorvel
