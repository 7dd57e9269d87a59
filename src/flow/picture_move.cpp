#include "flow/picture_move.h"

#include "capture/image_thumbnail.h"
#include "flow/flow.h"
#include "flow/usage_labels.h"
#include "model/agents/agent_registry.h"
#include "model/history/history.h"
#include "model/localized_text.h"
#include "panels/panel/floating_panel.h"
#include "platform/main_queue.h"
#include "platform/platform.h"
#include "services/usage_notes.h"

#include <QPointer>

namespace quorvel {

PictureMove::PictureMove(Services services)
    : services(services)
    , attachments(services.platform.accessibility(), services.platform.scheduler())
{
}

void PictureMove::connectTo(OutcomeConnections& connections)
{
    connections.moveToAgent = [this](const Payload& payload, const AgentTarget& first,
                                     const std::optional<Handoff::PastedPicture>& picture,
                                     const AgentTarget& agent) { moveToAgent(payload, first, picture, agent); };
}

void PictureMove::moveToAgent(const Payload& payload, const AgentTarget& first,
                              const std::optional<Handoff::PastedPicture>& picture, const AgentTarget& agent)
{
    Flow& flow = services.flow;
    // The picture flies from where the result panel showed it.
    std::optional<QRectF> start;
    if (const FloatingPanel* panel = flow.panels().result.panel()) {
        const QRectF frame = panel->frame();
        start = QRectF(frame.left() + 16, frame.bottom() - 46, 40, 30);
    }
    flow.closeResult();

    Move move{payload, agent, picture, picture ? picture->name : first.name, QImage()};
    const auto* image = std::get_if<Payload::Image>(&payload.value());
    if (image)
        move.thumbnail =
            payload.thumbnail(ThumbnailSources{services.platform.videoProbe(), &makeThumbnail}).value_or(QImage());

    std::function<void(QRectF)> boxFound;
    if (image && start) {
        const QPointer<Flow> self(&flow);
        performOnMainRunLoop(&flow,
                             [self, png = image->png, app = services.targets.runningApp(agent),
                              terminal = agent.isTerminal, area = *start] {
                                 if (self)
                                     self->playFlight(png, app, terminal, area);
                             });
        boxFound = [self](QRectF frame) {
            if (self)
                self->passBoxToFlight(frame);
        };
    }
    services.handoff.deliver(payload, agent, false, false, std::move(boxFound),
                             [flow = QPointer<Flow>(&flow), this, move](DeliveryOutcome outcome) {
                                 if (flow)
                                     delivered(move, outcome);
                             });
}

void PictureMove::delivered(const Move& move, const DeliveryOutcome& outcome)
{
    const QString& name = move.agent.name;
    const auto* pasted = std::get_if<DeliveryOutcome::Pasted>(&outcome.value);
    if (!pasted)
        return show(move, localizedFormat(QStringLiteral("Not moved to %@"), {name}),
                    localizedFormat(QStringLiteral("It's still in %@."), {move.fromName}), true, std::nullopt);
    if (!pasted->pasted)
        return show(
            move, localizedFormat(QStringLiteral("Couldn't find %@'s message box"), {name}),
            localizedFormat(QStringLiteral("It's still in %@, and on your clipboard. Click in the box and press "
                                           "Ctrl+V."),
                            {move.fromName}),
            false, 7.0);

    services.play(QStringLiteral("Tink"));
    services.history.add(move.payload, name, QStringLiteral("Pasted"));
    if (!move.picture) {
        noteMoved(move, false);
        return show(move, localizedFormat(QStringLiteral("Added to %@"), {name}),
                    localizedFormat(QStringLiteral("Remove it from %@ yourself."), {move.fromName}), false, 8.0);
    }
    attachments.removeNewAttachment(move.picture->before,
                                    [flow = QPointer<Flow>(&services.flow), this, move](bool removed) {
                                        if (flow)
                                            takenOut(move, removed);
                                    });
}

void PictureMove::takenOut(const Move& move, bool removed)
{
    noteMoved(move, removed);
    const QString& name = move.agent.name;
    if (removed)
        return show(move, localizedFormat(QStringLiteral("Moved to %@"), {name}),
                    localizedFormat(QStringLiteral("Taken out of %@."), {move.fromName}), false, 3.0);
    show(move, localizedFormat(QStringLiteral("Added to %@"), {name}),
         localizedFormat(QStringLiteral("Quorvel couldn't tell which attachment in %@ is its own, so it left "
                                        "everything there. Remove it yourself."),
                         {move.fromName}),
         false, 8.0);
}

void PictureMove::noteMoved(const Move& move, bool removed)
{
    services.usage.track(
        QStringLiteral("paste_result"),
        {{QStringLiteral("result"), removed ? QStringLiteral("moved") : QStringLiteral("moved_left")},
         {QStringLiteral("agent"), usageLabeller(services.registry)(move.agent.name).value_or(QStringLiteral("other"))},
         {QStringLiteral("kind"), QStringLiteral("image")}});
}

void PictureMove::show(const Move& move, const QString& title, const QString& message, bool problem,
                       std::optional<double> lifetime)
{
    ResultView::Fields fields;
    fields.title = title;
    fields.message = message;
    fields.thumbnail = move.thumbnail;
    fields.isProblem = problem;
    fields.app = move.agent.name;
    fields.lifetime = lifetime;
    services.flow.presentResult(std::move(fields));
}

} // namespace quorvel
