// The hand-off of a payload to its target and of the send's follow-ups after it: each
// follow-up goes in 0.6 s after the one before while the target stays in front, a held
// Return 0.7 s after the last. Whatever does not go in is recorded in the history, never
// dropped without a word; the history gets the send's entries together, in the order sent.

#include "delivery/handoff.h"
#include "flow/flow.h"
#include "model/agents/agent_registry.h"
#include "model/history/history.h"
#include "platform/log.h"
#include "platform/main_queue.h"
#include "platform/platform.h"

#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

constexpr auto followUpPause = 600ms;
constexpr auto heldReturnPause = 700ms;
// A capture older than this flies nowhere: its place on the screen means nothing any more.
constexpr auto flightFreshness = 300s;
const QString notPasted = QStringLiteral("Not pasted");

// The name the delivery reports with its outcome: the target's for a reached application,
// the failure's own text for the failures that carry one.
std::optional<QString> reportedName(const std::optional<AgentTarget>& target, const DeliveryOutcome& outcome)
{
    if (std::holds_alternative<DeliveryOutcome::Pasted>(outcome.value))
        return target ? std::optional(target->name) : std::nullopt;
    if (const auto* failure = std::get_if<HandoffFailure>(&outcome.value))
        if (failure->kind() == HandoffFailure::Kind::targetGone || failure->kind() == HandoffFailure::Kind::focusMoved)
            return failure->text();
    return std::nullopt;
}

bool isNoTarget(const DeliveryOutcome& outcome)
{
    const auto* failure = std::get_if<HandoffFailure>(&outcome.value);
    return failure && failure->kind() == HandoffFailure::Kind::noTarget;
}

} // namespace

// Everything the steps after the delivery need; a new send does not touch it.
struct Flow::HandoffRun {
    Payload payload;
    std::optional<AgentTarget> target;
    RouteSteps::Source source;
    bool send = false;
    QList<Payload> followUps;
    std::optional<QString> name;
    DeliveryOutcome mainOutcome;
    std::optional<AgentTarget> candidate;
    QList<FollowUpEntry> followUpEntries = {}; // recorded with the main item's entry
};

void Flow::handOff(const Payload& payload, const std::optional<AgentTarget>& target, const RouteSteps::Source& source,
                   bool sendAfterPaste)
{
    // The area of the last capture is only good for this hand-off, and only for a while.
    const std::optional<SendRouting::Flight> flight = std::exchange(send.flight, std::nullopt);
    std::function<void(QRectF)> boxFound;
    const auto* picture = std::get_if<Payload::Image>(&payload.value());
    if (flight && target && picture && services.platform.scheduler().now() - flight->at < flightFreshness) {
        QPointer<Flow> self(this);
        performOnMainRunLoop(this,
                             [self, png = picture->png, app = services.targets.runningApp(*target),
                              terminal = target->isTerminal, area = flight->area] {
                                 if (self)
                                     self->playFlight(png, app, terminal, area);
                             });
        boxFound = [self](QRectF frame) {
            if (self)
                self->passBoxToFlight(frame);
        };
    }
    auto run = std::make_shared<HandoffRun>(HandoffRun{payload, target, source, sendAfterPaste,
                                                       std::exchange(send.pendingFollowUps, {}), std::nullopt,
                                                       DeliveryOutcome::copied(), std::nullopt});
    // With follow-ups, Return waits until the last of them is in.
    services.handoff.deliver(payload, target, sendAfterPaste, !run->followUps.isEmpty(), std::move(boxFound),
                             [flow = QPointer<Flow>(this), run](DeliveryOutcome outcome) {
                                 if (flow)
                                     flow->finishHandoff(run, outcome);
                             });
}

void Flow::finishHandoff(const HandoffRunRef& run, const DeliveryOutcome& outcome)
{
    run->name = reportedName(run->target, outcome);
    run->mainOutcome = outcome;
    run->candidate = addAppCandidate(run->target, outcome);
    if (run->target && run->target->webTab && pastedIntoBox(outcome))
        services.registry.noteChatTab(*run->target);
    if (!run->followUps.isEmpty() && run->target && pastedIntoBox(outcome))
        return pasteNextFollowUp(run, run->followUps);

    int unsent = 0;
    QList<FollowUpEntry> notSent;
    if (isNoTarget(outcome)) {
        // The user is asked where the send goes; its follow-ups go along with the pick.
        send.pendingFollowUps = run->followUps + send.pendingFollowUps;
    } else {
        for (const Payload& item : std::as_const(run->followUps))
            notSent.append({item, std::nullopt, notPasted});
        unsent = int(run->followUps.size());
    }
    showHandoffOutcome(HandoffReport{run->name, outcome, run->payload, run->source, false, true, run->candidate,
                                     run->target, unsent, notSent});
}

void Flow::pasteNextFollowUp(const HandoffRunRef& run, const QList<Payload>& items)
{
    if (items.isEmpty())
        return finishFollowUpPaste(run, items);
    const auto front = services.platform.workspace().frontmostApplication();
    if (!front || front->bundleIdentifier.isEmpty() || front->bundleIdentifier != run->target->bundleID)
        return finishFollowUpPaste(run, items);
    qCInfo(logHandoff, "paste more: %s", qPrintable(items.first().kindName()));
    services.platform.scheduler().after(followUpPause, this, [this, run, app = *front, items] {
        services.handoff.pasteMore(app, *run->target, items.first(),
                                   [flow = QPointer<Flow>(this), run, items](bool pasted) {
                                       if (flow)
                                           flow->afterFollowUpPaste(run, pasted, items);
                                   });
    });
}

void Flow::afterFollowUpPaste(const HandoffRunRef& run, bool pasted, const QList<Payload>& items)
{
    if (pasted)
        return pasteNextFollowUp(run, items.mid(1));
    finishFollowUpPaste(run, items); // the item that failed leads what is left
}

void Flow::finishFollowUpPaste(const HandoffRunRef& run, const QList<Payload>& remaining)
{
    const qsizetype wentIn = run->followUps.size() - remaining.size();
    for (qsizetype i = 0; i < wentIn; ++i)
        run->followUpEntries.append({run->followUps[i], run->name, QStringLiteral("Pasted")});

    if (!remaining.isEmpty()) {
        services.handoff.heldReturn.reset(); // no Return once the send stopped short
        const bool onClipboard = services.pasteboard.writePasteboard(remaining.first(), std::nullopt);
        for (const Payload& item : remaining)
            run->followUpEntries.append({item, std::nullopt, notPasted});
        return showHandoffOutcome(HandoffReport{run->name, DeliveryOutcome::pasted(false, true), run->payload,
                                                run->source, onClipboard, false, run->candidate, run->target,
                                                int(remaining.size()), run->followUpEntries});
    }
    if (run->send) {
        if (const auto held = std::exchange(services.handoff.heldReturn, std::nullopt)) {
            services.platform.scheduler().after(heldReturnPause, this, [this, run, held = *held] {
                services.handoff.pressHeldReturn(held.app, held.field,
                                                 [flow = QPointer<Flow>(this), run](bool pressed) {
                                                     if (flow)
                                                         flow->finishHeldReturn(run, pressed);
                                                 });
            });
            return;
        }
        return finishHeldReturn(run, false);
    }
    showHandoffOutcome(HandoffReport{run->name, run->mainOutcome, run->payload, run->source, false, false,
                                     run->candidate, run->target, 0, run->followUpEntries});
}

void Flow::finishHeldReturn(const HandoffRunRef& run, bool pressed)
{
    showHandoffOutcome(HandoffReport{run->name, DeliveryOutcome::pasted(pressed, true), run->payload, run->source,
                                     false, false, run->candidate, run->target, 0, run->followUpEntries});
}

std::optional<AgentTarget> Flow::addAppCandidate(const std::optional<AgentTarget>& target,
                                                 const DeliveryOutcome& outcome)
{
    if (!target || target->webTab || !pastedIntoBox(outcome))
        return std::nullopt;
    const QString& id = target->bundleID;
    // A browser is never offered as an AI app: the Apps page refuses it.
    if (services.registry.sendableIDs().contains(id) || AgentTarget::isTerminalID(id) ||
        services.registry.agentIDs().contains(id) || services.targets.isBrowser(id))
        return std::nullopt;
    if (!services.registry.noteOutsideSend(id))
        return std::nullopt;
    return target;
}

} // namespace quorvel
