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

std::optional<MoveReport> moveReport(const DeliveryOutcome& outcome, bool takesOut, const QString& name,
                                     const QString& fromName)
{
    const auto* pasted = std::get_if<DeliveryOutcome::Pasted>(&outcome.value);
    if (!pasted)
        return MoveReport{localizedFormat(QStringLiteral("Not moved to %@"), {name}),
                          localizedFormat(QStringLiteral("It's still in %@."), {fromName}), true, std::nullopt};
    if (!pasted->pasted)
        return MoveReport{
            localizedFormat(QStringLiteral("Couldn't find %@'s message box"), {name}),
            localizedFormat(
                QStringLiteral("It's still in %@, and on your clipboard. Click in the box and press Ctrl+V."),
                {fromName}),
            false, 7.0};
    if (takesOut)
        return std::nullopt;
    return MoveReport{localizedFormat(QStringLiteral("Added to %@"), {name}),
                      localizedFormat(QStringLiteral("Remove it from %@ yourself."), {fromName}), false, 8.0};
}

MoveReport takeOutReport(bool removed, const QString& name, const QString& fromName)
{
    if (removed)
        return {localizedFormat(QStringLiteral("Moved to %@"), {name}),
                localizedFormat(QStringLiteral("Taken out of %@."), {fromName}), false, 3.0};
    return {localizedFormat(QStringLiteral("Added to %@"), {name}),
            localizedFormat(QStringLiteral("Quorvel couldn't tell which attachment in %@ is its own, so it left "
                                           "everything there. Remove it yourself."),
                            {fromName}),
            false, 8.0};
}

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
    const std::optional<MoveReport> report =
        moveReport(outcome, move.picture.has_value(), move.agent.name, move.fromName);
    const auto* pasted = std::get_if<DeliveryOutcome::Pasted>(&outcome.value);
    if (pasted && pasted->pasted) {
        services.play(QStringLiteral("Tink"));
        services.history.add(move.payload, move.agent.name, QStringLiteral("Pasted"));
        if (report)
            noteMoved(move, false);
    }
    if (report)
        return show(move, *report);
    attachments.removeNewAttachment(move.picture->before,
                                    [flow = QPointer<Flow>(&services.flow), this, move](bool removed) {
                                        if (!flow)
                                            return;
                                        noteMoved(move, removed);
                                        show(move, takeOutReport(removed, move.agent.name, move.fromName));
                                    });
}

void PictureMove::noteMoved(const Move& move, bool removed)
{
    services.usage.track(
        QStringLiteral("paste_result"),
        {{QStringLiteral("result"), removed ? QStringLiteral("moved") : QStringLiteral("moved_left")},
         {QStringLiteral("agent"), usageLabeller(services.registry)(move.agent.name).value_or(QStringLiteral("other"))},
         {QStringLiteral("kind"), QStringLiteral("image")}});
}

void PictureMove::show(const Move& move, const MoveReport& report)
{
    ResultView::Fields fields;
    fields.title = report.title;
    fields.message = report.message;
    fields.thumbnail = move.thumbnail;
    fields.isProblem = report.problem;
    fields.app = move.agent.name;
    fields.lifetime = report.lifetime;
    services.flow.presentResult(std::move(fields));
}

} // namespace quorvel
