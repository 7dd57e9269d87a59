#include "model/shortcut_check.h"

#include "model/localized_text.h"
#include "platform/system_shortcuts.h"

namespace quorvel {

QString ShortcutProblem::message() const
{
    switch (kind) {
    case Kind::usedByAction:
        return localizedFormat(QStringLiteral("Already used for “%@”."), {settingsTitle(action)});
    case Kind::usedByCustom:
        return localizedFormat(QStringLiteral("Already used for “%@”."), {workflowName});
    case Kind::needsModifier:
        // A global grab of a key without Ctrl or Super takes it from every application on X11.
        return localizedText(QStringLiteral("Add Ctrl or Super. Without one, this key would be taken from every app."));
    case Kind::usedBySystem:
        return localizedText(QStringLiteral("Your desktop already uses this shortcut."));
    case Kind::neededEverywhere:
        return localizedText(
            QStringLiteral("Every app needs this one for copying, pasting or closing things. Choose another."));
    case Kind::takenByAnotherApp:
        return localizedText(QStringLiteral("Another app has this shortcut. Choose a different one."));
    }
    Q_UNREACHABLE();
}

const QSet<quint32>& keysWithoutModifier()
{
    // F1 to F20.
    static const QSet<quint32> keys{122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                    103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
    return keys;
}

const QSet<Shortcut>& reservedShortcuts()
{
    static const QSet<Shortcut> shortcuts = [] {
        QSet<Shortcut> reserved;
        // A, C, V, X, Z, Q, W, S, T, N and Tab with Command.
        for (const quint32 key : {0u, 8u, 9u, 7u, 6u, 12u, 13u, 1u, 17u, 45u, 48u})
            reserved.insert({key, modifierMask::command});
        reserved.insert({6, modifierMask::shift | modifierMask::command}); // redo
        return reserved;
    }();
    return shortcuts;
}

QSet<Shortcut> readSystemShortcuts(const SystemShortcuts& system)
{
    QSet<Shortcut> shortcuts;
    // Taken exactly as the system gives them: a system entry matches only a shortcut
    // with the very same key code and modifiers.
    for (const SystemHotKey& hotKey : system.symbolicHotKeys().value_or(QList<SystemHotKey>()))
        if (hotKey.enabled)
            shortcuts.insert({hotKey.keyCode, hotKey.modifiers});
    return shortcuts;
}

std::optional<ShortcutProblem> problemAmongWorkflows(const Shortcut& shortcut, std::optional<AppAction> action,
                                                     const QMap<AppAction, Shortcut>& actionShortcuts,
                                                     const QSet<Shortcut>& systemShortcuts,
                                                     const QList<CustomAction>& workflows,
                                                     std::optional<QUuid> workflowID, const QList<Prompt>& prompts,
                                                     const CustomAction::AppNamer& appName)
{
    const bool hasCommandOrControl = shortcut.modifiers & (modifierMask::command | modifierMask::control);
    if (!hasCommandOrControl && !keysWithoutModifier().contains(shortcut.keyCode))
        return ShortcutProblem::of(ShortcutProblem::Kind::needsModifier);

    for (auto entry = actionShortcuts.begin(); entry != actionShortcuts.end(); ++entry)
        if (entry.value() == shortcut && entry.key() != action)
            return ShortcutProblem::usedBy(entry.key());

    for (const CustomAction& workflow : workflows) {
        if (workflowID && workflow.id == *workflowID)
            continue;
        if (workflow.shortcut == shortcut)
            return ShortcutProblem::usedBy(workflow.shownName(prompts, appName));
    }

    if (systemShortcuts.contains(shortcut))
        return ShortcutProblem::of(ShortcutProblem::Kind::usedBySystem);
    if (reservedShortcuts().contains(shortcut))
        return ShortcutProblem::of(ShortcutProblem::Kind::neededEverywhere);
    return std::nullopt;
}

} // namespace quorvel
