#include "flow/spoken_follow_up.h"

#include "flow/flow.h"
#include "flow/question_join.h"
#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"

namespace quorvel {

SpokenFollowUp::SpokenFollowUp(Flow& flow, const Preferences& preferences, QObject* parent)
    : QObject(parent)
    , flow(flow)
    , preferences(preferences)
{
}

void SpokenFollowUp::ask(const Payload& payload, const Source& source, bool stacking)
{
    SendRouting& routing = flow.routing();
    Asked asked{payload, source, stacking, routing.questionNext, routing.sendChoice};
    routing.questionNext.reset();
    if (!listen) {
        // Without a way to listen the capture is not lost: it goes on as if nothing was said.
        qWarning("Listening is not connected; the capture goes on without spoken words");
        return heard(asked, {});
    }

    const bool toFolder = asked.destination.is<SendChoice::Folder>();
    const FollowUpTexts texts = followUpTexts(
        payload, returnFollowsPaste(routing.sendOverride, preferences.afterPaste(), routing.sendFlipped), toFolder);

    flow.setListeningKind(AppAction::dictate);
    const QPointer<SpokenFollowUp> self(this);
    StackNoteListening request;
    request.title = texts.title;
    request.hint = texts.hint;
    request.finishButton = texts.button;
    request.heard = [self, asked](const QString& words) {
        if (self)
            self->heard(asked, words);
    };
    request.ended = [self, payload] {
        if (self)
            self->cancelled(payload);
    };
    listen(request);
}

void SpokenFollowUp::heard(const Asked& asked, const QString& words)
{
    flow.setListeningKind(std::nullopt);
    const std::optional<QString> combined = joinTexts({asked.question, words.trimmed()});
    if (asked.stacking) {
        // Nothing goes now: the words wait under the capture until the stack is sent.
        const auto& push = flow.routeSteps().pushOnStack;
        if (!push) {
            qWarning("No step is connected for pushOnStack; the capture is dropped");
            return;
        }
        push(asked.payload);
        if (combined)
            push(Payload::Text{*combined});
        return;
    }
    SendRouting& routing = flow.routing();
    routing.sendChoice = asked.destination;
    if (!combined)
        return flow.deliver(asked.payload, asked.source);
    JoinedQuestion joined = joinQuestion(*combined, asked.payload);
    routing.pendingFollowUps = joined.followUps;
    flow.deliver(joined.payload, asked.source);
}

void SpokenFollowUp::cancelled(const Payload& payload)
{
    flow.setListeningKind(std::nullopt);
    flow.routing().pendingFollowUps.clear();
    if (const auto* video = std::get_if<Payload::Video>(&payload.value()); video && video->ownedByApp)
        HandoffsFolder::removeFile(video->url.toLocalFile());
}

} // namespace quorvel
