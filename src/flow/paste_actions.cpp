#include "flow/paste_actions.h"

#include "delivery/handoff.h"
#include "flow/flow.h"
#include "model/agents/agent_registry.h"
#include "model/agents/running_apps.h"
#include "model/history/history.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "platform/platform.h"

#include <QPointer>
#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

const QString outsideSendsKey = QStringLiteral("outsideSends");

// The stored counts of sends to outside applications; a value of another shape counts as
// none, as the registry reads it.
QVariantMap outsideSendCounts(const Defaults& defaults)
{
    const QVariantMap stored = defaults.dictionary(outsideSendsKey).value_or(QVariantMap());
    for (const QVariant& value : stored) {
        const auto type = value.typeId();
        if (type != QMetaType::Int && type != QMetaType::LongLong && type != QMetaType::Double)
            return {};
    }
    return stored;
}

} // namespace

void PasteActions::connectTo(OutcomeConnections& connections)
{
    connections.undoPaste = [this](const Payload&, const std::optional<QString>& name, const QList<QUuid>& entries) {
        undoPaste(name, entries);
    };
    connections.tryAgain = [this](const Payload& payload, const RouteSteps::Source& source) {
        tryAgain(payload, source);
    };
    connections.addToApps = [this](const AgentTarget& target) { addToApps(target); };
    connections.declineAddApp = [this](const AgentTarget& target) { declineAddApp(target); };
}

bool PasteActions::canTakeBack() const
{
    const std::optional<Handoff::LastPaste>& last = services.handoff.lastPaste;
    if (!last || last->intoTerminal)
        return false;
    Workspace& workspace = services.platform.workspace();
    if (!isSameApp(last->app, workspace.frontmostApplication()))
        return false;
    if (!last->field)
        return true;
    Accessibility& accessibility = services.platform.accessibility();
    const AXElement app = accessibility.applicationElement(last->app.processIdentifier);
    Accessibility::setMessagingTimeout(app, 200ms);
    const auto focused = accessibility.attribute(app, QStringLiteral("AXFocusedUIElement"));
    const auto* element = focused ? std::get_if<AXElement>(&*focused) : nullptr;
    return element && *element == *last->field;
}

void PasteActions::undoPaste(const std::optional<QString>& name, const QList<QUuid>& entries)
{
    services.flow.closeResult();
    const QString shownName = name.value_or(QString());
    // Whoever left the application or moved the focus since owns what is there now.
    if (!canTakeBack())
        return showUndoOutcome(false, shownName, entries);
    const int count = std::exchange(services.handoff.lastPaste, std::nullopt)->count;
    services.handoff.undoPastes(count, false,
                                [flow = QPointer<Flow>(&services.flow), this, shownName, entries](bool pressed) {
                                    if (flow)
                                        showUndoOutcome(pressed, shownName, entries);
                                });
}

void PasteActions::showUndoOutcome(bool takenBack, const QString& name, const QList<QUuid>& entries)
{
    ResultView::Fields fields;
    if (takenBack) {
        services.history.markUndone(entries);
        fields.title = localizedFormat(QStringLiteral("Taken back from %@"), {name});
        fields.message = QStringLiteral("It's still on your clipboard.");
        fields.app = name;
        fields.lifetime = takenBackLifetime;
    } else {
        fields.title = QStringLiteral("Couldn't undo");
        fields.message = localizedFormat(
            QStringLiteral("You've left %@, so Quorvel didn't touch it. Delete the paste there yourself."), {name});
        fields.isProblem = true;
    }
    services.flow.presentResult(std::move(fields));
}

void PasteActions::tryAgain(const Payload& payload, const RouteSteps::Source& source)
{
    services.flow.closeResult();
    services.flow.routing().pendingFollowUps.clear();
    // With nowhere to head for, the preview opens with nothing chosen and Paste off: the
    // user picks the destination there, seeing what goes.
    if (const auto& preview = services.flow.routeSteps().showPreview)
        preview(payload, PreviewOpening::headedFor(services.registry.targetForFrontApp(source)), source);
    else
        qWarning("No step is connected for showPreview; the send is dropped");
}

void PasteActions::addToApps(const AgentTarget& target)
{
    services.flow.closeResult();
    QStringList extra = services.preferences.extraAppIDs();
    if (!extra.contains(target.bundleID)) {
        extra.append(target.bundleID);
        services.preferences.setExtraAppIDs(extra);
    }
    Defaults& defaults = services.platform.defaults();
    QVariantMap counts = outsideSendCounts(defaults);
    counts.remove(target.bundleID);
    defaults.set(outsideSendsKey, counts);
    services.flow.showResult(
        localizedFormat(QStringLiteral("%@ is in your apps"), {target.name}),
        QStringLiteral("Press Tab in the Send list to send there. It's in Settings › Apps, under Other apps."));
}

void PasteActions::declineAddApp(const AgentTarget& target)
{
    services.flow.closeResult();
    services.registry.declineSuggestion(target.bundleID);
}

} // namespace quorvel
