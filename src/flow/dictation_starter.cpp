// Dictation: spoken words become a text payload that is routed like any capture. Started
// by the dictate action, the voice command and the dictation key, held or tapped.

#include "flow/flow.h"
#include "flow/listening_starter.h"
#include "flow/usual_target.h"
#include "platform/platform.h"
#include "services/usage_notes.h"

namespace quorvel {

namespace {

const QString speakNowHint = QStringLiteral("Speak now. Nothing is sent until you stop, and the message stays unsent.");

} // namespace

void ListeningStarter::startDictation(const QString& hint)
{
    if (!flow)
        return;
    const std::optional<AppAction> kind = flow->listeningKind();
    if (!kind) {
        if (flow->recorder()) {
            flow->showResult(QStringLiteral("A recording is running"), QStringLiteral("Stop it before you dictate."));
            return;
        }
        const std::optional<RunningApplication> source = frontmostOtherApp(services.platform.workspace());
        ListeningRequest request;
        request.kind = AppAction::dictate;
        request.title = QStringLiteral("Dictating");
        request.hint = hint;
        request.doneTitle = QStringLiteral("Done");
        request.onWords = [self = QPointer(this), source](const QString& words) {
            if (self)
                self->finishDictation(words, source);
        };
        begin(std::move(request));
        return;
    }
    // A second press finishes the dictation with what was heard; while the listener is
    // still being prepared there is nothing to finish yet.
    if (*kind == AppAction::dictate && speech)
        speech->stop();
}

void ListeningStarter::beginDictationFromKey(const QString& source, const QString& hint)
{
    // The key does not pass through the run operation: the send's routing starts afresh
    // here, and so does its usage note.
    SendRouting& routing = flow->routing();
    routing.sendChoice = SendChoice{};
    routing.pendingFollowUps.clear();
    routing.stackNext = false;
    routing.afterModel = nullptr;
    routing.voiceNext = false;
    routing.questionNext.reset();
    routing.sendOverride.reset();
    routing.markupNext = false;
    flow->usageNotes().track(QStringLiteral("action_run"),
                             {
                                 {QStringLiteral("action"), QStringLiteral("dictate")},
                                 {QStringLiteral("source"), source},
                                 {QStringLiteral("voice"), false},
                                 {QStringLiteral("stack"), !flow->stack().isEmpty()},
                                 {QStringLiteral("prompt"), false},
                                 {QStringLiteral("target"), QStringLiteral("usual")},
                             });
    startDictation(hint);
}

void ListeningStarter::startHoldDictation()
{
    if (!flow || flow->listeningKind() || flow->recorder())
        return;
    beginDictationFromKey(QStringLiteral("hold"),
                          QStringLiteral("Speak while you hold the key. Let go to finish. The message stays unsent."));
    fromHold = flow && flow->listeningKind() == AppAction::dictate;
}

void ListeningStarter::startTapDictation()
{
    if (!flow)
        return;
    const std::optional<AppAction> kind = flow->listeningKind();
    if (!kind) {
        if (flow->recorder())
            return;
        beginDictationFromKey(
            QStringLiteral("tap"),
            QStringLiteral("Speak now. Press the key again, or click Done, to finish. The message stays unsent."));
        return;
    }
    if (*kind != AppAction::dictate)
        return;
    if (speech)
        speech->stop();
    else
        stopPending = true;
}

void ListeningStarter::releaseHeldKey()
{
    if (!fromHold)
        return;
    fromHold = false;
    if (!flow || flow->listeningKind() != AppAction::dictate)
        return;
    if (speech)
        speech->stop();
    else
        stopPending = true;
}

void ListeningStarter::finishDictation(const QString& words, const std::optional<RunningApplication>& source)
{
    if (!flow)
        return;
    const QString trimmed = words.trimmed();
    if (!trimmed.isEmpty()) {
        flow->deliver(Payload(Payload::Text{trimmed}), source);
        return;
    }
    showNothingDone(QStringLiteral("No speech heard"), QStringLiteral("Nothing was pasted."), [self = QPointer(this)] {
        if (!self)
            return;
        if (self->flow)
            self->flow->closeResult();
        self->startDictation(speakNowHint);
    });
}

void ListeningStarter::showNothingDone(const QString& title, const QString& message, std::function<void()> tryAgain)
{
    ResultView::Fields fields;
    fields.title = title;
    fields.message = message;
    fields.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Try again"), std::move(tryAgain)}};
    fields.lifetime = nothingDoneLifetime;
    flow->presentResult(std::move(fields));
}

} // namespace quorvel
