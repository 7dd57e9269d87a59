// The outcome of a send: one sound, one history entry of the main item, one "paste_result"
// note and one result panel that replaces the shown one.

#include "capture/image_thumbnail.h"
#include "delivery/handoff.h"
#include "flow/agent_choices.h"
#include "flow/flow.h"
#include "flow/usage_labels.h"
#include "model/agents/agent_registry.h"
#include "model/history/history.h"
#include "model/settings/preferences.h"
#include "platform/platform.h"
#include "services/feedback_ask.h"
#include "services/usage_app_label.h"
#include "services/usage_notes.h"

namespace quorvel {

namespace {

constexpr int moveLimit = 3;

// Runs an operation the shell connects; says so when it is not connected.
template <typename Hook, typename... Arguments>
void runConnected(const Hook& hook, const char* what, const Arguments&... arguments)
{
    if (hook)
        hook(arguments...);
    else
        qWarning("Nothing is connected for %s", what);
}

} // namespace

void Flow::showHandoffOutcome(const HandoffReport& report)
{
    if (outcomeLinks.markToast)
        outcomeLinks.markToast();
    const Payload& payload = report.payload;
    services.usage.track(QStringLiteral("paste_result"),
                         PasteTrace::usageProperties(report.name, report.outcome, services.handoff.trace(),
                                                     payload.kindName().toLower(), usageLabeller(services.registry)));

    const auto picture = [&] {
        if (std::holds_alternative<Payload::Video>(payload.value()))
            return QImage(); // no frame is read for a movie
        return payload.thumbnail(ThumbnailSources{services.platform.videoProbe(), &makeThumbnail}).value_or(QImage());
    };
    if (pastedIntoBox(report.outcome))
        return showPastedOutcome(report, picture());

    const UnpastedFacts facts{report.name, report.outcome, services.handoff.trace().stage,
                              report.target && report.target->isTerminal, report.unsentFollowUps};
    const auto plan = unpastedOutcome(facts, payload);
    if (!plan) {
        // Nowhere to paste: the user picks where it goes.
        runConnected(steps.showQuickPicker, "the quick picker", payload, report.source, std::shared_ptr<PickerModel>());
        return;
    }
    presentOutcome(*plan, report, picture(), std::nullopt, {});
}

void Flow::showPastedOutcome(const HandoffReport& report, const QImage& picture)
{
    const Payload& payload = report.payload;
    const bool sent = std::get<DeliveryOutcome::Pasted>(report.outcome.value).sent;
    // A note about what did not go in comes first; the offers wait for a clean paste.
    const bool notAllIn = report.leftOnClipboard || report.unsentFollowUps > 0;

    std::optional<AgentTarget> candidate = report.addApp;
    if (notAllIn) {
        if (candidate)
            postponedAddApp = candidate;
        candidate.reset();
    } else if (!candidate && postponedAddApp && report.target && postponedAddApp->bundleID == report.target->bundleID) {
        candidate = postponedAddApp;
    }

    PastedFacts facts;
    facts.name = report.name;
    facts.sent = sent;
    facts.stage = services.handoff.trace().stage;
    facts.leftOnClipboard = report.leftOnClipboard;
    facts.mainPaste = report.mainPaste;
    facts.hasTarget = report.target.has_value();
    facts.intoTerminal = report.target && report.target->isTerminal;
    if (const auto* image = std::get_if<Payload::Image>(&payload.value()); image && outcomeLinks.coveredDetails)
        facts.coveredDetails = outcomeLinks.coveredDetails(image->png);
    facts.unsent = report.unsentFollowUps;
    facts.addAppName = candidate ? std::optional(candidate->name) : std::nullopt;
    // Every clean paste counts towards the one feedback ask.
    facts.feedbackAsked = !notAllIn && feedbackShouldAsk(services.platform.defaults());

    const auto note = pastedNote(facts, payload);
    PastedPanel panel = pastedPanel(facts, payload, note, true);
    QList<MoveChoice> moves;
    if (panel == PastedPanel::moveTo) {
        moves = moveChoices(report);
        if (moves.isEmpty())
            panel = pastedPanel(facts, payload, note, false);
    }
    if (panel == PastedPanel::addApp)
        postponedAddApp.reset();
    presentOutcome(pastedOutcome(panel, facts, note), report, picture, candidate, std::move(moves));
}

void Flow::presentOutcome(const OutcomeSpec& plan, const HandoffReport& report, const QImage& picture,
                          const std::optional<AgentTarget>& candidate, QList<MoveChoice> moves)
{
    if (plan.sound)
        playNamedSound(*plan.sound);
    // Undo marks exactly this send's entries, whatever was recorded since. The history
    // lists them as they were sent: the main item first, then its follow-ups.
    QList<QUuid> entries;
    if (plan.historyWord)
        if (const auto id = services.history.add(report.payload, plan.historyNamesApp ? report.name : std::nullopt,
                                                 *plan.historyWord))
            entries.append(*id);
    for (const FollowUpEntry& followUp : report.followUps)
        if (const auto id = services.history.add(followUp.payload, followUp.target, followUp.outcome);
            id && followUp.target)
            entries.append(*id);

    ResultView::Fields fields;
    fields.title = plan.title;
    fields.message = plan.message;
    fields.thumbnail = picture;
    fields.isProblem = plan.isProblem;
    for (const OutcomeButtonSpec& button : plan.buttons)
        fields.actions.append(outcomeAction(button, report, entries, candidate));
    fields.app = plan.app;
    fields.moves = std::move(moves);
    fields.lifetime = plan.lifetime;
    presentResult(std::move(fields));
}

ResultAction Flow::outcomeAction(const OutcomeButtonSpec& button, const HandoffReport& report,
                                 const QList<QUuid>& entries, const std::optional<AgentTarget>& candidate)
{
    const QPointer<Flow> flow(this);
    std::function<void()> run;
    switch (button.kind) {
    case OutcomeButton::chooseApp:
    case OutcomeButton::tryAgain:
        run = [flow, payload = report.payload, source = report.source] {
            if (flow)
                runConnected(flow->outcomeLinks.tryAgain, "trying again", payload, source);
        };
        break;
    case OutcomeButton::allow:
        run = [flow] {
            if (flow)
                flow->allowAccessibility();
        };
        break;
    case OutcomeButton::tellUs:
        run = [flow] {
            if (flow)
                flow->openFeedbackFromResult();
        };
        break;
    case OutcomeButton::noThanks:
        run = [flow, target = *candidate] {
            if (flow)
                runConnected(flow->outcomeLinks.declineAddApp, "declining an app", target);
        };
        break;
    case OutcomeButton::addApp:
        run = [flow, target = *candidate] {
            if (flow)
                runConnected(flow->outcomeLinks.addToApps, "adding an app", target);
        };
        break;
    case OutcomeButton::undo:
        run = [flow, payload = report.payload, name = report.name, entries] {
            if (flow)
                runConnected(flow->outcomeLinks.undoPaste, "undo", payload, name, entries);
        };
        break;
    }
    return ResultAction{QUuid::createUuid(), button.title, std::move(run)};
}

void Flow::openFeedbackFromResult()
{
    closeResult();
    runConnected(outcomeLinks.openFeedback, "feedback");
}

QList<MoveChoice> Flow::moveChoices(const HandoffReport& report)
{
    QList<MoveChoice> moves;
    // Only a picture that went into this target can be taken out of it again.
    std::optional<Handoff::PastedPicture> picture = services.handoff.lastPicture;
    if (picture && picture->app.bundleIdentifier != report.target->bundleID)
        picture.reset();
    for (const AgentTarget& agent : otherAgentChoices(*report.target, moveLimit)) {
        const auto icon = services.targets.smallIcon(agent);
        moves.append(
            MoveChoice{QUuid::createUuid(), agent.name, icon ? icon->toImage() : QImage(),
                       [flow = QPointer<Flow>(this), payload = report.payload, first = *report.target, picture, agent] {
                           if (flow)
                               runConnected(flow->outcomeLinks.moveToAgent, "moving", payload, first, picture, agent);
                       }});
    }
    return moves;
}

QList<qint32> Flow::appsWithWindows() const
{
    WindowListOptions everyWindow;
    everyWindow.onScreenOnly = false;
    everyWindow.excludeDesktopElements = true;
    return ownersOfUsableWindows(services.platform.windowList().windows(everyWindow));
}

QList<AgentTarget> Flow::otherAgentChoices(const AgentTarget& leaveOut, int limit) const
{
    const QList<qint32> owners = appsWithWindows();
    const QList<RunningApplication> running = services.platform.workspace().runningApplications();
    QHash<QString, QString> names;
    for (const QString& id : services.registry.trackedIDs()) {
        if (id == leaveOut.bundleID)
            continue;
        const bool hasWindow = std::any_of(running.begin(), running.end(), [&](const RunningApplication& app) {
            return app.bundleIdentifier == id && !app.isTerminated && owners.contains(app.processIdentifier);
        });
        if (!hasWindow)
            continue;
        if (const auto target = services.targets.forBundleID(id))
            names.insert(id, target->name);
    }
    QStringList preferred;
    const Defaults& defaults = services.platform.defaults();
    for (const QString& key : {QStringLiteral("previousAgentID"), QStringLiteral("lastAgentID")})
        if (const auto id = defaults.text(key))
            preferred.append(*id);

    QList<AgentTarget> choices;
    for (const QString& id : orderAgentChoices(names, preferred, limit))
        if (const auto target = services.targets.forBundleID(id))
            choices.append(*target);
    return choices;
}

} // namespace quorvel
