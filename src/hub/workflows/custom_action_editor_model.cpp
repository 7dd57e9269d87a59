#include "hub/workflows/custom_action_editor_model.h"

#include "delivery/save_folder.h"
#include "input/hotkey_center.h"
#include "model/agents/agent_registry.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"

#include <QFileInfo>
#include <QSet>

namespace quorvel {

using Place = CustomAction::Place;
using Ending = CustomAction::Ending;

EditorRows editorRows(const CustomAction& workflow, const QList<Prompt>& prompts)
{
    const Place::Kind place = workflow.place.kind();
    const bool toClipboard = place == Place::Kind::clipboard;
    const bool toFolder = place == Place::Kind::folder;
    EditorRows rows;
    rows.options = !toClipboard && !(toFolder && workflow.capture == AppAction::dictate);
    rows.markUp = rows.options && workflow.canMarkUp();
    rows.voice = rows.options && workflow.capture != AppAction::dictate;
    rows.prompt = rows.options && !toFolder && !Prompt::usable(prompts).isEmpty();
    rows.ending = !toClipboard && !toFolder;
    return rows;
}

QList<AgentTarget> placeApps(const QList<AgentTarget>& sendable, const Place& place, const AgentTargets& targets)
{
    QList<AgentTarget> apps;
    QSet<QString> seen;
    for (const AgentTarget& target : sendable) {
        // Only whole applications are places of a workflow.
        if (target.webTab || target.window || seen.contains(target.bundleID))
            continue;
        seen.insert(target.bundleID);
        apps.append(target);
    }
    if (place.kind() == Place::Kind::app && !seen.contains(place.bundleID())) {
        if (const auto own = targets.forBundleID(place.bundleID()))
            apps.append(*own);
    }
    return apps;
}

CustomActionEditorModel::CustomActionEditorModel(WorkflowListModel& list, QUuid id, Services services, QObject* parent)
    : QObject(parent)
    , list(list)
    , workflowID(id)
    , services(services)
{
    Preferences& preferences = list.preferences();
    connect(&list, &WorkflowListModel::changed, this, &CustomActionEditorModel::changed);
    connect(&preferences, &Preferences::afterPasteChanged, this, &CustomActionEditorModel::changed);
    connect(&services.folder, &SaveFolder::currentChanged, this, &CustomActionEditorModel::changed);
    connect(&services.hotkeys, &HotkeyCenter::failedCustomChanged, this, &CustomActionEditorModel::changed);
}

QString CustomActionEditorModel::title() const
{
    const auto stored = workflow();
    return stored ? list.title(*stored) : QString();
}

QString CustomActionEditorModel::summary() const
{
    const auto stored = workflow();
    return stored ? list.summary(*stored) : QString();
}

EditorRows CustomActionEditorModel::rows() const
{
    const auto stored = workflow();
    return stored ? editorRows(*stored, list.preferences().prompts()) : EditorRows{};
}

QList<EditorChoice<AppAction>> CustomActionEditorModel::captureChoices() const
{
    QList<EditorChoice<AppAction>> choices;
    for (const AppAction capture : CustomAction::captureChoices())
        choices.append({capture, shortLabel(capture)});
    return choices;
}

QList<EditorChoice<std::optional<QUuid>>> CustomActionEditorModel::promptChoices() const
{
    QList<EditorChoice<std::optional<QUuid>>> choices{{std::nullopt, localizedText(QStringLiteral("No prompt"))}};
    for (const Prompt& prompt : Prompt::usable(list.preferences().prompts()))
        choices.append({prompt.id, prompt.title()});
    return choices;
}

QList<EditorChoice<Place>> CustomActionEditorModel::placeChoices() const
{
    QList<EditorChoice<Place>> choices{{Place::usual(), localizedText(QStringLiteral("Where things usually go"))}};
    const auto stored = workflow();
    const QList<AgentTarget> apps =
        placeApps(services.registry.sendableTargets(), stored ? stored->place : Place::usual(), services.targets);
    for (const AgentTarget& app : apps) {
        const auto icon = services.targets.smallIcon(app);
        choices.append({Place::app(app.bundleID), app.name, icon ? icon->toImage() : QImage(), &app == &apps.first()});
    }
    choices.append({Place::choose(), localizedText(QStringLiteral("I'll choose each time")), {}, true});
    choices.append({Place::clipboard(), localizedText(QStringLiteral("The clipboard only"))});
    const auto folder = services.folder.current();
    const QString folderName = folder ? QFileInfo(folder->toLocalFile()).fileName() : QString();
    choices.append({Place::folder(),
                    folder ? localizedFormat(QStringLiteral("Save in %@"), {folderName})
                           : localizedText(QStringLiteral("Save in a folder…"))});
    return choices;
}

QList<EditorChoice<Ending>> CustomActionEditorModel::endingChoices() const
{
    const QString setting = quorvel::title(list.preferences().afterPaste()).toLower();
    return {
        {Ending::setting, localizedFormat(QStringLiteral("As in General settings: %@"), {setting})},
        {Ending::pasteOnly, quorvel::title(Ending::pasteOnly)},
        {Ending::pasteAndSend, quorvel::title(Ending::pasteAndSend)},
    };
}

template <typename Edit> void CustomActionEditorModel::edit(Edit&& change)
{
    QList<CustomAction> workflows = list.workflows();
    bool found = false;
    for (CustomAction& each : workflows) {
        if (each.id == workflowID) {
            change(each);
            found = true;
        }
    }
    if (found)
        list.preferences().setCustomActions(workflows);
}

void CustomActionEditorModel::setName(const QString& name)
{
    edit([&](CustomAction& workflow) { workflow.name = name; });
}

void CustomActionEditorModel::setCapture(AppAction capture)
{
    edit([&](CustomAction& workflow) { workflow.capture = capture; });
}

void CustomActionEditorModel::setMarkUp(bool on)
{
    edit([&](CustomAction& workflow) { workflow.markUp = on; });
}

void CustomActionEditorModel::setVoice(bool on)
{
    edit([&](CustomAction& workflow) { workflow.voice = on; });
}

void CustomActionEditorModel::setPromptID(std::optional<QUuid> promptID)
{
    edit([&](CustomAction& workflow) { workflow.promptID = promptID; });
}

void CustomActionEditorModel::setPlace(const Place& place)
{
    const auto stored = workflow();
    const bool changes = stored && !(stored->place == place);
    edit([&](CustomAction& workflow) { workflow.place = place; });
    if (changes && place.kind() == Place::Kind::folder && !services.folder.current())
        services.folder.chooseFolder(false, [](bool) {});
}

void CustomActionEditorModel::setEnding(Ending ending)
{
    edit([&](CustomAction& workflow) { workflow.ending = ending; });
}

std::optional<ShortcutProblem> CustomActionEditorModel::shortcutChanged(std::optional<Shortcut> shortcut)
{
    const std::optional<ShortcutProblem> problem = services.hotkeys.setWorkflowShortcut(shortcut, workflowID);
    message = problem ? std::optional<QString>(problem->message()) : std::nullopt;
    Q_EMIT changed();
    return problem;
}

void CustomActionEditorModel::shortcutCancelled()
{
    message.reset();
    Q_EMIT changed();
}

std::optional<QString> CustomActionEditorModel::shortcutMessage() const
{
    if (message)
        return message;
    if (services.hotkeys.failedCustom().contains(workflowID))
        return localizedText(QStringLiteral("Another app has this shortcut. Choose a different one."));
    return std::nullopt;
}

} // namespace quorvel
