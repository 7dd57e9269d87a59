#pragma once

#include "model/app_action.h"
#include "model/custom_action.h"
#include "model/prompt.h"
#include "model/shortcut.h"

#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorvel {

class SystemShortcuts;

// Why a global shortcut cannot be used.
struct ShortcutProblem {
    enum class Kind { usedByAction, usedByCustom, needsModifier, usedBySystem, neededEverywhere, takenByAnotherApp };

    Kind kind;
    AppAction action = AppAction::screenshot; // usedByAction: the action that has it
    QString workflowName; // usedByCustom: the workflow as shown

    static ShortcutProblem usedBy(AppAction action) { return {Kind::usedByAction, action, {}}; }
    static ShortcutProblem usedBy(QString workflowName) { return {Kind::usedByCustom, {}, std::move(workflowName)}; }
    static ShortcutProblem of(Kind kind) { return {kind, {}, {}}; }

    // The localised message the user sees.
    QString message() const;

    bool operator==(const ShortcutProblem&) const = default;
};

// The function keys, which may stand without Command or Control (Ctrl or Super).
const QSet<quint32>& keysWithoutModifier();
// Shortcuts every application needs: copying, pasting, closing and the like.
const QSet<Shortcut>& reservedShortcuts();

// The system's enabled shortcuts; empty when they cannot be read.
QSet<Shortcut> readSystemShortcuts(const SystemShortcuts& system);

// Whether `shortcut` may be set for `action` (or, with none, for the workflow
// `workflowID`), and why not. The first rule it breaks decides: a modifier, another
// action, another workflow, the system, then every application's own. A workflow
// without a name is named by its summary, with `appName` naming its destination app.
std::optional<ShortcutProblem> problemAmongWorkflows(const Shortcut& shortcut, std::optional<AppAction> action,
                                                     const QMap<AppAction, Shortcut>& actionShortcuts,
                                                     const QSet<Shortcut>& systemShortcuts,
                                                     const QList<CustomAction>& workflows,
                                                     std::optional<QUuid> workflowID, const QList<Prompt>& prompts,
                                                     const CustomAction::AppNamer& appName);

} // namespace quorvel
