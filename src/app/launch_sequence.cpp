#include "app/launch_sequence.h"

namespace quorvel {

void runLaunchSequence(LaunchSteps& steps)
{
    if (steps.isTestRun())
        return;
    if (steps.forwardToRunningCopy()) {
        steps.quit();
        return;
    }
    steps.makeServices();
    steps.registerFonts();
    steps.installMainMenu();
    steps.startPruning();
    steps.startAgentRegistry();
    steps.makeTrayItem();
    steps.connectShortcuts();
    steps.refreshInputTriggers();
    steps.startUpdates();
    steps.startUsageNotes();
    steps.scheduleWarmUp();
    steps.applyLook();
    steps.handleOwnArguments();
    steps.openSetupUnlessFinished();
}

} // namespace quorvel
