#pragma once

#include "flow/flow.h"
#include "model/custom_action.h"

#include <QString>
#include <QUuid>

#include <functional>
#include <optional>
#include <variant>

namespace quorvel {

class PaletteModel;

// Workflows beyond this many are refused when one is saved.
constexpr int workflowLimit = 9;

// A workflow whose app is neither running nor installed: the title of the message that
// says so.
struct MissingWorkflowApp {
    QString title;
    bool operator==(const MissingWorkflowApp&) const = default;
};

// How one workflow runs: the run it makes, or why it cannot run. `choice` is where a
// workflow with the usual place sends; `targetFor` finds the target of a running or
// installed application.
std::variant<RunRequest, MissingWorkflowApp>
workflowRun(const CustomAction& workflow, const QString& source, const SendChoice& choice, const QList<Prompt>& prompts,
            const std::function<std::optional<AgentTarget>(const QString&)>& targetFor,
            const CustomAction::AppNamer& appName);

// The capture a saved workflow takes: the action of the send the choices were made for,
// else the last action run; a screenshot when neither names an action a workflow can hold.
AppAction workflowCapture(std::optional<AppAction> sendAction, const std::optional<QString>& lastAction);

// The place a workflow saved from these choices sends to: the selected stop of the list
// or bar; the usual place for the usual stop and for an agent that is gone.
CustomAction::Place workflowPlace(const PaletteModel& model);

// The prompt picked in the list or bar, when it is one of the model's prompts.
std::optional<QUuid> workflowPrompt(const PaletteModel& model);

// The message a missing app's workflow shows, besides its title.
QString missingWorkflowAppMessage();

} // namespace quorvel
