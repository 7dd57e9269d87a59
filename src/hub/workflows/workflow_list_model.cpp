#include "hub/workflows/workflow_list_model.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"

#include <algorithm>

namespace quorvel {

QString workflowTitle(const CustomAction& workflow, const QList<Prompt>& prompts, const CustomAction::AppNamer& appName)
{
    const QString name = workflow.name.trimmed();
    return name.isEmpty() ? workflow.summary(prompts, appName) : name;
}

bool showsSummaryLine(const QString& name, const QString& summary)
{
    if (name.trimmed().isEmpty())
        return false;
    return !CustomAction::meaningWords(name).contains(CustomAction::meaningWords(summary));
}

WorkflowListModel::WorkflowListModel(Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
{
    connect(&this->services.preferences, &Preferences::customActionsChanged, this, &WorkflowListModel::changed);
    connect(&this->services.preferences, &Preferences::promptsChanged, this, &WorkflowListModel::changed);
}

QList<CustomAction> WorkflowListModel::workflows() const
{
    return services.preferences.customActions();
}

std::optional<CustomAction> WorkflowListModel::workflow(const QUuid& id) const
{
    for (const CustomAction& each : workflows())
        if (each.id == id)
            return each;
    return std::nullopt;
}

int WorkflowListModel::number(const QUuid& id) const
{
    const QList<CustomAction> list = workflows();
    for (int index = 0; index < list.size(); ++index)
        if (list.at(index).id == id)
            return index + 1;
    return 0;
}

QList<CustomAction> WorkflowListModel::readyMade() const
{
    return services.readyMade ? services.readyMade(services.preferences.prompts()) : QList<CustomAction>();
}

QString WorkflowListModel::title(const CustomAction& workflow) const
{
    return workflowTitle(workflow, services.preferences.prompts(), services.appName);
}

QString WorkflowListModel::summary(const CustomAction& workflow) const
{
    return workflow.summary(services.preferences.prompts(), services.appName);
}

std::optional<QString> WorkflowListModel::summaryLine(const CustomAction& workflow) const
{
    const QString line = summary(workflow);
    if (!showsSummaryLine(workflow.name, line))
        return std::nullopt;
    return line;
}

QString WorkflowListModel::note() const
{
    return canAdd()
        ? localizedText(QStringLiteral("Up to nine. Shift + letter in the Send list, then Save as workflow on the bar, "
                                       "makes one too."))
        : localizedText(QStringLiteral("Nine is as far as the number keys go."));
}

void WorkflowListModel::add(const CustomAction& workflow, bool openIt)
{
    QList<CustomAction> list = workflows();
    // A click that arrives after the ninth was added changes nothing.
    if (list.size() >= limit)
        return;
    CustomAction copy = workflow;
    copy.id = QUuid::createUuid();
    list.append(copy);
    services.preferences.setCustomActions(list);
    if (openIt)
        setOpen(copy.id);
}

void WorkflowListModel::addBlank()
{
    add(CustomAction{}, true);
}

void WorkflowListModel::moveUp(const QUuid& id)
{
    QList<CustomAction> list = workflows();
    const auto found = std::find_if(list.begin(), list.end(), [&](const CustomAction& each) { return each.id == id; });
    if (found == list.end() || found == list.begin())
        return;
    std::iter_swap(found, found - 1);
    services.preferences.setCustomActions(list);
}

void WorkflowListModel::deleteWorkflow(const QUuid& id)
{
    QList<CustomAction> list = workflows();
    list.removeIf([&](const CustomAction& each) { return each.id == id; });
    services.preferences.setCustomActions(list);
    if (open == id)
        setOpen(std::nullopt);
}

void WorkflowListModel::openEditor(const QUuid& id)
{
    setOpen(id);
}

void WorkflowListModel::closeEditor()
{
    setOpen(std::nullopt);
}

void WorkflowListModel::setOpen(std::optional<QUuid> id)
{
    if (open == id)
        return;
    open = id;
    Q_EMIT openChanged();
}

} // namespace quorvel
