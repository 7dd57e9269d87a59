#pragma once

#include "capture/capture_error.h"
#include "flow/handoff_report.h"
#include "flow/outcome_connections.h"
#include "flow/outcome_table.h"
#include "flow/panel_slot.h"
#include "flow/route_steps.h"
#include "flow/starters.h"
#include "model/app_action.h"
#include "model/custom_action.h"
#include "model/payloads/payload.h"
#include "model/send_choice.h"
#include "platform/permissions.h"
#include "platform/scheduler.h"
#include "review/flight/flight_target.h"
#include "review/result_view.h"
#include "sendlist/quick_picker_view.h"

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>
#include <memory>
#include <optional>
#include <vector>

class QKeyEvent;

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class AreaRecorder;
class CaptureFlight;
class ConcealedTexts;
class Handoff;
class History;
class PaletteModel;
class PasteboardWriter;
class PickerModel;
class Platform;
class Preferences;
struct QuickPickerSession;
class SaveFolder;
class TipCenter;
class UsageNotes;

// What the flow works with; all of it outlives the flow.
struct FlowServices {
    Platform& platform;
    Preferences& preferences;
    UsageNotes& usage;
    TipCenter& tips;
    AgentRegistry& registry;
    AgentTargets& targets;
    Handoff& handoff; // the one paste engine of the application
    PasteboardWriter& pasteboard;
    History& history;
};

// Where the send in progress goes and what comes with it. A run sets it afresh; the steps
// after the capture consume it.
struct SendRouting {
    SendChoice sendChoice; // taken and reset to usual when the capture is routed
    SendChoice lastChoice; // the destination of the last run, for repeating it
    bool placeWasShown = false; // the destination was picked in the Send list already
    bool voiceNext = false; // the capture gets a spoken follow-up
    QList<Payload> pendingFollowUps; // pasted right after the main item, in order
    bool stackNext = false; // the capture waits on the stack instead of going
    std::optional<QString> questionNext; // goes in under the capture
    std::shared_ptr<PaletteModel> afterModel; // the after-capture bar follows the capture
    std::optional<QRectF> afterRect;
    bool skipPreviewOnce = false;
    bool sendFlipped = false; // the user flipped the send mode for this capture
    std::optional<bool> sendOverride; // a fixed answer to whether Return follows the paste
    bool markupNext = false;
    // Captures still to come of runs started from outside that take content unasked: each
    // goes to the preview, whatever its destination and with no Return, before it goes
    // anywhere. Counted per run, so that a later run neither clears nor takes another's.
    int unconfirmedCaptures = 0;
    // The area of the last area capture and when it was taken, for the flight of the
    // picture to its target; the hand-off reads and clears it.
    struct Flight {
        QRectF area;
        Scheduler::Duration at{};
    };
    std::optional<Flight> flight;
    // Set only while a recording that its time limit ended is being delivered: the bar or
    // preview that delivery opens comes up without taking the keyboard focus.
    bool arrivesUnasked = false;
};

// The capture flight and what starting one needs of the desktop; connected by the shell.
struct FlightConnections {
    CaptureFlight* flight = nullptr; // none: nothing flies
    std::function<bool()> reduceMotion; // the desktop asks for less motion
    // The agent process's focused window, remembered message box and, when asked, caret.
    // Blocks on the accessibility interface: called off the main thread.
    std::function<FlightTarget(qint32 processIdentifier, bool wantCaret)> readTarget;
};

// The agent's side of a flight, read through the accessibility interface with a short
// time-out: its focused window, the message box remembered for it while that lies in the
// window, and its caret when asked. Blocks; any thread.
class Accessibility;
namespace InputFinder {
class RememberedBoxes;
}
FlightTarget readFlightTarget(Accessibility& accessibility, const InputFinder::RememberedBoxes& remembered,
                              qint32 processIdentifier, bool wantCaret);

// One run of an action, as a trigger asks for it.
struct RunRequest {
    AppAction action = AppAction::screenshot;
    SendChoice choice;
    bool voice = false;
    bool stack = false;
    std::optional<QString> prompt;
    QString source; // the word naming the trigger: "shortcut", "menu", "list", "action", …
    std::shared_ptr<PaletteModel> after;
    bool markup = false;
    std::optional<bool> send;
    bool confirmBeforeSending = false;
};

// The panels that ask for a permission; each has one button that leads to it.
enum class PermissionPanel {
    screenRecording,
    accessibilityForSelection,
    accessibilityForScrolling,
    automation,
    microphoneNotAllowed,
    noMicrophone,
};

// The panels the flow shows over other applications, one of each kind.
struct FlowPanels {
    PanelSlot result;
    PanelSlot preview;
    PanelSlot afterBar;
    PanelSlot markup;
    PanelSlot session;
    PanelSlot stack;
    PanelSlot sendList;
};

// The coordinator of sends: every trigger ends in one of its operations, it owns the send
// in progress and the panels a send shows, and it calls the subsystems that do the work.
// Main thread only; callbacks hold it weakly.
class Flow : public QObject {
    Q_OBJECT

public:
    static constexpr double resultLifetime = 4.0;

    Flow(const FlowServices& services, QObject* parent = nullptr);
    ~Flow() override;

    // The payload that hands one file over as it is: a movie, by the type its name's
    // extension names, as a video the user owns; any other file as a file. The file is
    // neither opened nor read.
    static Payload handOverFiles(const QUrl& file);

    void setStarters(Starters connected) { starters = std::move(connected); }
    // For a step that runs another action's starter with the routing already set.
    const Starters& connectedStarters() const { return starters; }
    UsageNotes& usageNotes() const { return services.usage; }
    // The steps after routing, for the parts that own them to connect.
    RouteSteps& routeSteps() { return steps; }
    // Opens the main window on its General page; connected by the application shell.
    void setOpenGeneralSettings(std::function<void()> open) { openGeneralSettings = std::move(open); }

    // The recorder of the screen recording in progress; none while no recording runs.
    const std::shared_ptr<AreaRecorder>& recorder() const { return currentRecorder; }
    void setRecorder(std::shared_ptr<AreaRecorder> recorder)
    {
        const bool changed = recorder != currentRecorder;
        currentRecorder = std::move(recorder);
        if (changed)
            stateChanged();
    }
    // `dictate` or `voiceCommand` while a listening session of that kind runs.
    std::optional<AppAction> listeningKind() const { return listening; }
    void setListeningKind(std::optional<AppAction> kind)
    {
        const bool changed = kind != listening;
        listening = kind;
        if (changed)
            stateChanged();
    }
    // A whole page is being captured: the page must be alone on screen until it is back
    // where the user had it, so other sends are refused meanwhile.
    bool wholePageRuns() const { return wholePageCapturing; }
    void setWholePageRuns(bool runs) { wholePageCapturing = runs; }
    // Called whenever a recording or a listening session starts or ends; replaces the
    // hook set before.
    void setOnStateChange(std::function<void()> hook) { onStateChange = std::move(hook); }

    SendRouting& routing() { return send; }
    const SendRouting& routing() const { return send; }
    // The items waiting to be sent together, oldest first.
    QList<Payload>& stack() { return waiting; }
    const QList<Payload>& stack() const { return waiting; }
    // Every payload that a step still holds (the stack, the follow-ups of the send in
    // progress, the open quick picker): the files they name must outlive any pruning.
    QList<Payload> payloadsInUse() const;
    FlowPanels& panels() { return shown; }

    // Running an action (flow_run.cpp).
    void run(const RunRequest& request);
    // Routes the send in progress to the clipboard alone; the last destination stays.
    void sendToClipboard();
    // A run's capture came to nothing (nothing selected, an empty clipboard, no page, a
    // failed capture): the confirmation it was owed goes with it.
    void captureCameToNothing();
    // Whether a preview that a run from outside opened still waits for the user.
    bool confirmationWaits() const;
    // The preview step tells which of its panels waits for such a confirmation.
    void setConfirmingPreview(FloatingPanel* panel) { confirmingPreview = panel; }
    // While such a preview waits, another send from outside is refused, and the user told:
    // true then.
    bool refuseWhileConfirmationWaits();
    // Whether Return follows the paste of this send; resets the send's two flags.
    bool takeSendFlag();
    // Sends a payload of the history again (send_again.cpp): through the preview to the
    // usual target, from the application the user works in, with no follow-ups.
    void sendAgain(const Payload& payload);

    // Workflows (workflow_runner.cpp). Runs a stored workflow as one run of its capture;
    // `choice` is where a workflow with the usual place sends.
    void runWorkflow(const CustomAction& workflow, const QString& source, const SendChoice& choice = {});
    // Saves the choices made in the after-capture bar for its send as a new workflow, with
    // the action of that send (whatever ran since); none when nine workflows exist already.
    std::optional<CustomAction> saveAsWorkflow(const PaletteModel& model);

    // Routing a captured payload (deliver.cpp): the optional steps the send asked for, then
    // its destination. `app` was in front when the capture started.
    void deliver(const Payload& payload, const std::optional<RunningApplication>& app);
    // While set (the setup's practice step), routed captures go to it and nowhere else.
    std::function<void(const Payload&)> practiceHandler;
    // While the setup shows its practice step, captures keep the application's own windows.
    bool practising = false;
    // Plays one of the desktop's short sounds by name ("Tink", "Pop"); connected by the shell.
    void setSoundPlayer(std::function<void(const QString& name)> play) { playSound = std::move(play); }
    // Plays the desktop sound of that name ("Tink", "Basso", "Pop") while sounds are on.
    void playNamedSound(const QString& name);

    // The quick picker (quick_picker_host.cpp): asks where the capture goes. Without a
    // model it offers every destination and the folder.
    void showQuickPicker(const Payload& payload, const std::optional<RunningApplication>& app,
                         std::shared_ptr<PickerModel> model);
    void closeQuickPicker();
    // A live copy of the quick picker for `payload` whose choices do nothing: it lists what
    // the real picker would, for the setup to show.
    QWidget* quickPickerPreview(const Payload& payload, ColorScheme scheme);
    // The capture that the open quick picker holds.
    std::optional<Payload> quickPickerPayload() const;
    // "Copy instead" of the picker and the preview: the payload goes on the clipboard alone
    // and "Copied" shows. A refused write is reported as such and `closePanel` is not run,
    // so the user can still choose another way; false then.
    bool copyInstead(const Payload& payload, const RouteSteps::Source& source, const std::function<void()>& closePanel);
    // What the picker shows besides the registry's destinations; the shell connects them.
    struct PickerSources {
        SaveFolder* folder = nullptr; // none: the folder row asks for a folder
        const ConcealedTexts* concealed = nullptr; // texts taken from a private clipboard
        std::function<QList<AgentTarget>()> chatTabs; // browser tabs with an AI chat; blocks
    };
    void setPickerSources(PickerSources sources) { pickerSources = std::move(sources); }

    // Result messages (result_messages.cpp). Texts are English; the view translates them.
    // A plain message that closes itself after `resultLifetime` seconds.
    void showResult(const QString& title, const QString& message);
    // Any other message: replaces the shown one. Its dismissal is the flow's own.
    void presentResult(ResultView::Fields fields);
    void closeResult();
    // Closes what a previous send left: the preview, the result and the after-capture bar.
    void closeTransientPanels();
    void closePreview();
    void closeAfterCaptureBar();

    // The markup step (markup_step.cpp): the editor for one picture, over every other
    // window, with the keyboard. `done` gets the marked-up picture under the picture's own
    // name; `cancel` (may be empty) runs when the user cancels, after the keyboard went
    // back to `source`. A payload that is no readable picture goes to `done` unchanged at
    // once. An editor still open is closed first without running its handlers. A new
    // capture leaves an open editor alone (its marks may be half done): only the next
    // editor replaces it.
    void showMarkup(const Payload& payload, const std::optional<RunningApplication>& source,
                    std::function<void()> cancel, std::function<void(const Payload&)> done);
    void closeMarkup();
    // The cancel of the send's own markup step: the capture and what waited for it go.
    void dropMarkupStep(const Payload& payload);

    // The capture flight (flight_start.cpp): a snapshot of the picture flies from `area`
    // (points, origin bottom left) to the agent's message box; nothing flies with less
    // motion asked for or without the agent's application. A terminal lands at its caret.
    void setFlightConnections(FlightConnections connected) { flightLinks = std::move(connected); }
    void playFlight(const QByteArray& png, const std::optional<RunningApplication>& app, bool terminal,
                    const QRectF& area);
    // The message box the delivery found (screen coordinates, y down), on a later turn.
    void passBoxToFlight(const QRectF& frame);

    // Capture failures and permissions (capture_failures.cpp).
    void showCaptureFailed(CaptureError error);
    // A failure that is not one of the capture errors, with its own description.
    void showCaptureFailed(const QString& otherError);
    // What a capture path reported: one of its own errors, or the desktop's failure.
    void showCaptureFailed(const CaptureFailure& failure);
    // The check every starter that reads the screen runs first: asks once when needed and
    // shows the Screen Recording panel when the permission is still missing.
    bool screenRecordingAllowed();
    void showPermissionPanel(PermissionPanel panel);
    void showScreenRecordingNeeded() { showPermissionPanel(PermissionPanel::screenRecording); }
    void openPrivacyFromResult(Permissions::Pane pane);
    void allowAccessibility();

    // The hand-off (payload_handoff.cpp): pastes the payload into the target, then the
    // send's waiting follow-ups one by one while the target stays in front. Returns at
    // once; every path ends in `showHandoffOutcome`.
    void handOff(const Payload& payload, const std::optional<AgentTarget>& target, const RouteSteps::Source& source,
                 bool send);
    // The outside application to offer adding to the apps list after this delivery, or
    // none; counts the paste into it.
    std::optional<AgentTarget> addAppCandidate(const std::optional<AgentTarget>& target,
                                               const DeliveryOutcome& outcome);

    // The outcome of a send (handoff_outcome.cpp): the sound, the history entry of the main
    // item, the usage note and the result panel.
    void showHandoffOutcome(const HandoffReport& report);
    void setOutcomeConnections(OutcomeConnections connected) { outcomeLinks = std::move(connected); }
    // "Tell us": the result panel goes and the feedback window opens.
    void openFeedbackFromResult();
    // Other agents with a window big enough to take a picture pasted into `leaveOut`.
    QList<AgentTarget> otherAgentChoices(const AgentTarget& leaveOut, int limit) const;
    // The processes that own such a window, from the desktop's whole window list.
    QList<qint32> appsWithWindows() const;

private:
    struct MarkupSession;
    bool isMarkupCurrent(const std::shared_ptr<MarkupSession>& session) const;
    void cancelMarkup(const std::shared_ptr<MarkupSession>& session);
    void finishMarkup(const std::shared_ptr<MarkupSession>& session, const Payload& markedUp);
    void markupEscape(const std::shared_ptr<MarkupSession>& session);
    bool markupKeyDown(const std::shared_ptr<MarkupSession>& session, const QKeyEvent& event);

    struct HandoffRun;
    using HandoffRunRef = std::shared_ptr<HandoffRun>;
    void finishHandoff(const HandoffRunRef& run, const DeliveryOutcome& outcome);
    void pasteNextFollowUp(const HandoffRunRef& run, const QList<Payload>& items);
    void afterFollowUpPaste(const HandoffRunRef& run, bool pasted, const QList<Payload>& items);
    void finishFollowUpPaste(const HandoffRunRef& run, const QList<Payload>& remaining);
    void finishHeldReturn(const HandoffRunRef& run, bool pressed);
    void showPastedOutcome(const HandoffReport& report, const QImage& picture);
    QList<MoveChoice> moveChoices(const HandoffReport& report);
    void presentOutcome(const OutcomeSpec& plan, const HandoffReport& report, const QImage& picture,
                        const std::optional<AgentTarget>& candidate, QList<MoveChoice> moves);
    // `entries`: the history entries of this send that Undo marks.
    ResultAction outcomeAction(const OutcomeButtonSpec& button, const HandoffReport& report,
                               const QList<QUuid>& entries, const std::optional<AgentTarget>& candidate);

    std::function<void()> dismissHandler(std::shared_ptr<QPointer<FloatingPanel>> panel);
    QImage appIcon(const QString& appName) const;
    void startAction(AppAction action);
    bool refuseDuringWholePage(AppAction action);
    void noteRun(const RunRequest& request);
    void setRoutingFor(const RunRequest& request);
    void prepareUsualAgent();
    void deliverToDestination(const Payload& payload, const std::optional<RunningApplication>& app);
    void copyOnlyHandOff(const Payload& payload, const std::optional<RunningApplication>& app);
    void confirmFirst(const Payload& payload, const SendChoice& choice, const std::optional<RunningApplication>& app);
    void reportClipboardWrite(bool written, const Payload& payload, const std::optional<RunningApplication>& app);
    void pickerPicked(const AgentTarget& target);
    void pickerSave();
    void pickerCopy();
    void dropCapture();
    bool pickerKeyDown(quint16 keyCode, const std::optional<QString>& characters);
    QuickPickerView::Services pickerViewServices(const Payload& payload, ColorScheme scheme);

    FlowServices services;
    Starters starters;
    RouteSteps steps;
    std::function<void()> openGeneralSettings;
    SendRouting send;
    QList<Payload> waiting;
    FlowPanels shown;
    QPointer<FloatingPanel> confirmingPreview; // the preview a run from outside waits in
    std::shared_ptr<AreaRecorder> currentRecorder;
    std::optional<AppAction> listening;
    bool wholePageCapturing = false;
    OutcomeConnections outcomeLinks;
    // An offer to add an application that gave way to a note about what did not go in; it
    // comes back at the next clean paste into that application.
    std::optional<AgentTarget> postponedAddApp;
    std::function<void(const QString&)> playSound;
    PickerSources pickerSources;
    std::weak_ptr<QuickPickerSession> picker; // the panel's teardown owns it
    std::weak_ptr<MarkupSession> markup; // the panel's teardown owns it
    FlightConnections flightLinks;
    std::function<void()> onStateChange;
    // The action each after-capture bar's send was run for, by the bar's model.
    std::vector<std::pair<std::weak_ptr<PaletteModel>, AppAction>> afterActions;
    void noteAfterAction(const std::shared_ptr<PaletteModel>& model, AppAction action);
    std::optional<AppAction> afterActionOf(const PaletteModel& model) const;

    void stateChanged()
    {
        if (onStateChange)
            onStateChange();
    }
};

} // namespace quorvel
