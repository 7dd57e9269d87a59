// Workflows: running a stored one as one run of its capture, and saving the choices made
// for a send as a new one.

#include "flow/workflow_runner.h"

#include "model/agents/agent_target.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "platform/platform.h"
#include "sendlist/palette_model.h"
#include "services/usage_notes.h"

#include <algorithm>

namespace quorvel {

namespace {

const QString lastActionSetting = QStringLiteral("lastAction");

bool placeIs(const CustomAction& workflow, CustomAction::Place::Kind kind)
{
    return workflow.place.kind() == kind;
}

} // namespace

std::variant<RunRequest, MissingWorkflowApp>
workflowRun(const CustomAction& workflow, const QString& source, const SendChoice& choice, const QList<Prompt>& prompts,
            const std::function<std::optional<AgentTarget>(const QString&)>& targetFor,
            const CustomAction::AppNamer& appName)
{
    using Kind = CustomAction::Place::Kind;
    RunRequest request;
    request.action = workflow.capture;
    request.source = source;
    switch (workflow.place.kind()) {
    case Kind::usual:
        request.choice = choice;
        break;
    case Kind::choose:
        request.choice = SendChoice{SendChoice::Choose{}};
        break;
    case Kind::clipboard:
        request.choice = SendChoice{SendChoice::Clipboard{}};
        break;
    case Kind::folder:
        request.choice = SendChoice{SendChoice::Folder{}};
        break;
    case Kind::app: {
        const auto target = targetFor(workflow.place.bundleID());
        if (!target)
            return MissingWorkflowApp{
                localizedFormat(QStringLiteral("“%@” can't find its app"), {workflow.shownName(prompts, appName)})};
        request.choice = SendChoice{SendChoice::Agent{*target}};
        break;
    }
    }
    const bool toClipboard = placeIs(workflow, Kind::clipboard);
    const bool noPaste = toClipboard || placeIs(workflow, Kind::folder);
    request.voice = workflow.voice && workflow.capture != AppAction::dictate && !toClipboard;
    request.prompt = workflow.promptText(prompts);
    request.markup = workflow.markUp && workflow.canMarkUp();
    if (!noPaste) {
        switch (workflow.ending) {
        case CustomAction::Ending::setting:
            break;
        case CustomAction::Ending::pasteOnly:
            request.send = false;
            break;
        case CustomAction::Ending::pasteAndSend:
            request.send = true;
            break;
        }
    }
    return request;
}

AppAction workflowCapture(std::optional<AppAction> sendAction, const std::optional<QString>& lastAction)
{
    if (!sendAction && lastAction)
        sendAction = fromRawValue<AppAction>(*lastAction);
    const QList<AppAction>& holdable = CustomAction::captureChoices();
    if (!sendAction || !holdable.contains(*sendAction))
        return AppAction::screenshot;
    return *sendAction;
}

CustomAction::Place workflowPlace(const PaletteModel& model)
{
    if (model.isChooseStop())
        return CustomAction::Place::choose();
    if (model.isFolderStop())
        return CustomAction::Place::folder();
    if (model.isClipboardStop())
        return CustomAction::Place::clipboard();
    if (const auto agent = model.selectedAgent())
        return CustomAction::Place::app(agent->bundleID);
    return CustomAction::Place::usual();
}

std::optional<QUuid> workflowPrompt(const PaletteModel& model)
{
    const auto picked = model.question();
    if (!picked || *picked < 0 || *picked >= model.prompts().size())
        return std::nullopt;
    return model.prompts().at(*picked).id;
}

QString missingWorkflowAppMessage()
{
    return QStringLiteral(
        "The app it sends to isn't on this computer anymore. Pick another one in Settings › Workflows.");
}

void Flow::runWorkflow(const CustomAction& workflow, const QString& source, const SendChoice& choice)
{
    const auto plan = workflowRun(
        workflow, source, choice, services.preferences.prompts(),
        [this](const QString& bundleID) { return services.targets.forBundleID(bundleID); },
        [this](const QString& bundleID) { return services.targets.appName(bundleID); });
    if (const auto* missing = std::get_if<MissingWorkflowApp>(&plan))
        return showResult(missing->title, missingWorkflowAppMessage());
    run(std::get<RunRequest>(plan));
}

void Flow::noteAfterAction(const std::shared_ptr<PaletteModel>& model, AppAction action)
{
    std::erase_if(afterActions, [](const auto& noted) { return noted.first.expired(); });
    if (model)
        afterActions.push_back({model, action});
}

std::optional<AppAction> Flow::afterActionOf(const PaletteModel& model) const
{
    const auto found = std::find_if(afterActions.begin(), afterActions.end(),
                                    [&](const auto& noted) { return noted.first.lock().get() == &model; });
    if (found == afterActions.end())
        return std::nullopt;
    return found->second;
}

std::optional<CustomAction> Flow::saveAsWorkflow(const PaletteModel& model)
{
    QList<CustomAction> workflows = services.preferences.customActions();
    if (workflows.size() >= workflowLimit)
        return std::nullopt;
    CustomAction made;
    made.id = QUuid::createUuid();
    made.capture = workflowCapture(afterActionOf(model), services.platform.defaults().text(lastActionSetting));
    made.promptID = workflowPrompt(model);
    made.place = workflowPlace(model);
    workflows.append(made);
    // Storing the list also registers the workflows' shortcuts again.
    services.preferences.setCustomActions(workflows);
    services.usage.track(
        QStringLiteral("action_saved"),
        {{QStringLiteral("action"), rawValue(made.capture)}, {QStringLiteral("from"), QStringLiteral("bar")}});
    return made;
}

} // namespace quorvel
