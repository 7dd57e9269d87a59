#include "hub/apps_groups/routes_editor.h"

#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "platform/application_categories.h"
#include "platform/workspace.h"

#include <QCollator>
#include <QPointer>
#include <QSet>

#include <algorithm>

namespace quorvel {

namespace {

const QString fileManagerID = QStringLiteral("com.apple.finder");

// Files are not sent from the file manager the way captures are; a Linux desktop names
// its own by the category of its entry.
bool isFileManager(const RunningApplication& application)
{
    return application.bundleIdentifier == fileManagerID ||
        applicationCategories(application).contains(QStringLiteral("FileManager"));
}

bool nameBefore(const AgentTarget& first, const AgentTarget& second)
{
    static const QCollator collator = [] {
        QCollator made;
        made.setCaseSensitivity(Qt::CaseInsensitive);
        return made;
    }();
    return collator.compare(first.name, second.name) < 0;
}

QList<Route> withoutRulesFrom(QList<Route> routes, const QString& from)
{
    routes.removeIf([&](const Route& route) { return route.from == from; });
    return routes;
}

} // namespace

const QString RoutesEditor::otherEntry = QStringLiteral("other");

RoutesEditor::RoutesEditor(Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
{
}

QString RoutesEditor::ownID() const
{
    return services.workspace.currentApplication().bundleIdentifier;
}

QList<AgentTarget> RoutesEditor::candidateApps() const
{
    QSet<QString> ruled;
    for (const Route& route : services.preferences.routes())
        ruled.insert(route.from);
    const QString own = ownID();
    QList<AgentTarget> candidates;
    QSet<QString> kept;
    for (const RunningApplication& application : services.workspace.runningApplications()) {
        const QString& id = application.bundleIdentifier;
        if (application.activationPolicy != ActivationPolicy::regular || id.isEmpty() || id == own ||
            isFileManager(application) || ruled.contains(id) || kept.contains(id))
            continue;
        kept.insert(id);
        AgentTarget target;
        target.bundleID = id;
        target.name = application.localizedName.isEmpty() ? id : application.localizedName;
        candidates.append(target);
    }
    if (!fromID.isEmpty() && fromID != otherEntry && !kept.contains(fromID))
        if (const auto chosen = services.targets.forBundleID(fromID))
            candidates.append(*chosen);
    std::stable_sort(candidates.begin(), candidates.end(), nameBefore);
    return candidates;
}

QList<AgentTarget> RoutesEditor::targetApps() const
{
    QList<AgentTarget> targets = services.registry.sendableTargets();
    targets.removeIf([&](const AgentTarget& target) { return target.bundleID == fromID; });
    return targets;
}

bool RoutesEditor::canAdd() const
{
    return !fromID.isEmpty() && fromID != otherEntry && !toID.isEmpty();
}

void RoutesEditor::setFrom(const QString& value)
{
    fromID = value;
    if (value == otherEntry && services.chooseApplication) {
        QPointer<RoutesEditor> self(this);
        services.chooseApplication([self](std::optional<QString> bundleID) {
            if (self)
                self->otherAppChosen(bundleID);
        });
    }
    if (fromID == toID)
        toID.clear();
    Q_EMIT changed();
}

void RoutesEditor::setTo(const QString& value)
{
    toID = value;
    Q_EMIT changed();
}

void RoutesEditor::otherAppChosen(const std::optional<QString>& bundleID)
{
    fromID = bundleID && !bundleID->isEmpty() && *bundleID != ownID() ? *bundleID : QString();
    if (!fromID.isEmpty() && fromID == toID)
        toID.clear();
    Q_EMIT changed();
}

void RoutesEditor::addRule()
{
    if (!canAdd())
        return;
    QList<Route> routes = withoutRulesFrom(services.preferences.routes(), fromID);
    services.preferences.setRoutes(routes);
    routes.append(Route{fromID, toID});
    services.preferences.setRoutes(routes);
    fromID.clear();
    toID.clear();
    Q_EMIT changed();
}

void RoutesEditor::removeRule(const QString& from)
{
    services.preferences.setRoutes(withoutRulesFrom(services.preferences.routes(), from));
    Q_EMIT changed();
}

} // namespace quorvel
