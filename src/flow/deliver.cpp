// Routing a captured payload: the optional steps the send asked for, in their order, then
// its destination. Every step that finishes comes back here with its result.

#include "delivery/handoff.h"
#include "flow/flow.h"
#include "flow/question_join.h"
#include "flow/usual_target.h"
#include "model/agents/agent_registry.h"
#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"
#include "platform/platform.h"
#include "sendlist/picker_model.h"

#include <algorithm>

namespace quorvel {

namespace {

// A step that no part has connected yet drops the send; say so rather than fail silently.
template <typename Step, typename... Arguments> void take(const Step& step, const char* name, Arguments&&... arguments)
{
    if (step)
        step(std::forward<Arguments>(arguments)...);
    else
        qWarning("No step is connected for %s; the capture is dropped", name);
}

} // namespace

void Flow::deliver(const Payload& payload, const std::optional<RunningApplication>& app)
{
    if (send.afterModel && !practiceHandler) {
        auto model = std::move(send.afterModel);
        send.afterModel.reset();
        return take(steps.showAfterCaptureBar, "showAfterCaptureBar", payload, std::move(model), app);
    }

    if (send.markupNext) {
        send.markupNext = false;
        if (payload.isPicture() && !practiceHandler) {
            QPointer<Flow> self(this);
            auto cancel = [self, payload] {
                if (!self)
                    return;
                self->captureCameToNothing();
                self->dropMarkupStep(payload);
            };
            auto done = [self, app](const Payload& markedUp) {
                if (self)
                    self->deliver(markedUp, app);
            };
            return take(steps.showMarkup, "showMarkup", payload, app, std::move(cancel), std::move(done));
        }
    }

    if (!send.voiceNext && send.questionNext && !send.questionNext->isEmpty()) {
        const QString question = *send.questionNext;
        send.questionNext.reset();
        if (send.stackNext) {
            send.stackNext = false;
            take(steps.pushOnStack, "pushOnStack", payload);
            return take(steps.pushOnStack, "pushOnStack", Payload(Payload::Text{question}));
        }
        JoinedQuestion joined = joinQuestion(question, payload);
        send.pendingFollowUps.append(joined.followUps);
        return deliver(joined.payload, app);
    }

    if (send.stackNext) {
        send.stackNext = false;
        if (send.voiceNext) {
            send.voiceNext = false;
            return take(steps.askFollowUp, "askFollowUp", payload, app, true);
        }
        return take(steps.pushOnStack, "pushOnStack", payload);
    }

    if (send.voiceNext) {
        send.voiceNext = false;
        return take(steps.askFollowUp, "askFollowUp", payload, app, false);
    }

    deliverToDestination(payload, app);
}

void Flow::deliverToDestination(const Payload& payload, const std::optional<RunningApplication>& app)
{
    const SendChoice choice = send.sendChoice;
    send.sendChoice = SendChoice{};

    if (practiceHandler) {
        playNamedSound(QStringLiteral("Tink"));
        practiceHandler(payload);
        return;
    }

    if (send.unconfirmedCaptures > 0) {
        --send.unconfirmedCaptures;
        return confirmFirst(payload, choice, app);
    }

    std::optional<AgentTarget> target;
    bool usual = false;
    if (choice.is<SendChoice::Clipboard>()) {
        send.pendingFollowUps.clear();
        reportClipboardWrite(services.pasteboard.writePasteboard(payload, std::nullopt), payload, app);
        return;
    }
    if (choice.is<SendChoice::Choose>())
        return take(steps.showQuickPicker, "showQuickPicker", payload, app, nullptr);
    if (choice.is<SendChoice::Folder>()) {
        QList<Payload> items{payload};
        items.append(send.pendingFollowUps);
        send.pendingFollowUps.clear();
        send.sendFlipped = false;
        send.sendOverride.reset();
        send.skipPreviewOnce = false;
        send.placeWasShown = false;
        return take(steps.saveToFolder, "saveToFolder", items, app, false);
    }
    if (const auto* agent = std::get_if<SendChoice::Agent>(&choice.value)) {
        target = agent->target;
    } else {
        target = services.registry.targetForFrontApp(app);
        usual = true;
    }

    const bool placeShown = send.placeWasShown;
    send.placeWasShown = false;
    std::optional<TargetPair> pair;
    if (target)
        pair = usualTargetPair(
            app, *target, PairSources{services.targets, services.registry.trackedIDs(), services.platform.defaults()});
    const Preferences& settings = services.preferences;
    const bool skipPreview = send.skipPreviewOnce;
    send.skipPreviewOnce = false;

    if (settings.clipboardOnly() && usual)
        return copyOnlyHandOff(payload, app);
    if (!target || (settings.askWhereToSend() && usual))
        return take(steps.showQuickPicker, "showQuickPicker", payload, app, nullptr);
    if (usual && settings.askInOtherAgent() && !placeShown && pair) {
        auto two = std::make_shared<PickerModel>(QList<AgentTarget>{pair->from, pair->to}, pair->to.bundleID,
                                                 pair->from.bundleID);
        return take(steps.showQuickPicker, "showQuickPicker", payload, app, std::move(two));
    }
    if (settings.previewOn(payload.previewKind()) && !skipPreview)
        return take(steps.showPreview, "showPreview", payload, PreviewOpening::headedFor(*target), app);
    take(steps.handOff, "handOff", payload, target, app, takeSendFlag());
}

// Content that outside input took without the user's gesture is shown before it goes
// anywhere: the folder and the clipboard too, and a destination still to pick is picked
// in the preview, where the content is seen.
void Flow::confirmFirst(const Payload& payload, const SendChoice& choice, const std::optional<RunningApplication>& app)
{
    send.placeWasShown = false;
    send.skipPreviewOnce = false;
    send.sendFlipped = false;
    send.sendOverride.reset();
    if (refuseWhileConfirmationWaits())
        return;
    PreviewOpening opening;
    opening.fromOutside = true;
    if (const auto* agent = std::get_if<SendChoice::Agent>(&choice.value))
        opening.target = agent->target;
    else if (choice.is<SendChoice::Usual>() && !services.preferences.askWhereToSend() &&
             !services.preferences.clipboardOnly())
        opening.target = services.registry.targetForFrontApp(app);
    opening.toFolder = choice.is<SendChoice::Folder>();
    take(steps.showPreview, "showPreview", payload, opening, app);
}

bool Flow::confirmationWaits() const
{
    return confirmingPreview && shown.preview.panel() == confirmingPreview;
}

bool Flow::refuseWhileConfirmationWaits()
{
    if (!confirmationWaits())
        return false;
    // One send at a time waits for the user; a second never takes the first's place.
    showResult(QStringLiteral("A send is waiting for you"),
               QStringLiteral("Paste or cancel the one in the preview first. This one was not sent."));
    // Beside the preview, whose corner it would otherwise cover.
    if (FloatingPanel* said = shown.result.panel())
        said->placeBelow(confirmingPreview->frame(), false);
    return true;
}

void Flow::captureCameToNothing()
{
    send.unconfirmedCaptures = std::max(0, send.unconfirmedCaptures - 1);
}

void Flow::copyOnlyHandOff(const Payload& payload, const std::optional<RunningApplication>& app)
{
    // Follow-ups have nowhere to go: left behind, a later send would paste them.
    send.pendingFollowUps.clear();
    const DeliveryOutcome outcome = services.handoff.copyOnly(payload);
    reportClipboardWrite(std::holds_alternative<DeliveryOutcome::Copied>(outcome.value), payload, app);
}

void Flow::reportClipboardWrite(bool written, const Payload& payload, const std::optional<RunningApplication>& app)
{
    const HandoffReport report{
        .name = std::nullopt,
        .outcome =
            written ? DeliveryOutcome::copied() : DeliveryOutcome::failed(HandoffFailure::couldNotWriteClipboard()),
        .payload = payload,
        .source = app,
        .leftOnClipboard = false,
        .mainPaste = true,
        .addApp = std::nullopt,
        .target = std::nullopt,
    };
    take(steps.showHandoffOutcome, "showHandoffOutcome", report);
}

void Flow::playNamedSound(const QString& name)
{
    if (!services.preferences.playSounds())
        return;
    if (playSound)
        playSound(name);
    else
        qWarning("No sound player is connected; \"%s\" is not played", qPrintable(name));
}

} // namespace quorvel
