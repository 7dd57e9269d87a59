#include "input/hotkey_center.h"

#include "model/agents/running_apps.h"
#include "model/settings/preferences.h"
#include "platform/defaults.h"
#include "platform/main_queue.h"
#include "platform/workspace.h"

#include <QJsonDocument>
#include <QMenu>

#include <algorithm>

namespace quorvel {

namespace {

QString storedKey(AppAction action)
{
    return QStringLiteral("shortcut.") + rawValue(action);
}

} // namespace

HotkeyCenter::HotkeyCenter(Services services, QObject* parent)
    : QObject(parent)
    , services(services)
{
    load();
}

HotkeyCenter::~HotkeyCenter() = default;

std::optional<Shortcut> HotkeyCenter::defaultShortcut(AppAction action)
{
    switch (action) {
    case AppAction::screenshot:
        return Shortcut{19, modifierMask::command | modifierMask::shift};
    case AppAction::palette:
        return Shortcut{18, modifierMask::command | modifierMask::shift};
    case AppAction::screenshotMarkup:
        return Shortcut{19, modifierMask::command | modifierMask::shift | modifierMask::option};
    default:
        return std::nullopt;
    }
}

HotKeys::HotKeyId HotkeyCenter::hotKeyId(AppAction action)
{
    return HotKeys::HotKeyId(action) + 1;
}

void HotkeyCenter::load()
{
    QSet<AppAction> stored;
    for (const AppAction action : allCases<AppAction>()) {
        if (services.defaults.contains(storedKey(action))) {
            stored.insert(action);
            // A stored null is a removed shortcut: like an unreadable entry (one of another
            // type included) it gives none, and the default does not come back.
            const QByteArray data = services.defaults.data(storedKey(action)).value_or(QByteArray());
            const QJsonDocument json = QJsonDocument::fromJson(data);
            if (const auto shortcut = json.isObject() ? Shortcut::fromJson(json.object()) : std::nullopt)
                actionShortcuts.insert(action, *shortcut);
        } else if (const auto fallback = defaultShortcut(action)) {
            actionShortcuts.insert(action, *fallback);
        }
    }
    // A default gives way to another action the user stored the same shortcut for.
    for (const AppAction action : allCases<AppAction>()) {
        if (stored.contains(action) || !actionShortcuts.contains(action))
            continue;
        const Shortcut fallback = actionShortcuts.value(action);
        for (const AppAction other : allCases<AppAction>()) {
            if (other != action && stored.contains(other) && actionShortcuts.contains(other) &&
                actionShortcuts.value(other) == fallback) {
                actionShortcuts.remove(action);
                break;
            }
        }
    }
}

void HotkeyCenter::installHandler()
{
    if (handlerInstalled)
        return;
    handlerInstalled = true;
    connect(&services.hotKeys, &HotKeys::pressed, this, &HotkeyCenter::handlePress);
}

bool HotkeyCenter::registerAction(AppAction action, const Shortcut& shortcut)
{
    if (!services.hotKeys.registerHotKey(hotKeyId(action), shortcut.keyCode, shortcut.modifiers))
        return false;
    registeredActions.insert(action);
    return true;
}

void HotkeyCenter::registerAll()
{
    unregisterAll();
    QMap<AppAction, ShortcutProblem> refused;
    for (auto each = actionShortcuts.cbegin(); each != actionShortcuts.cend(); ++each)
        if (!registerAction(each.key(), each.value()))
            refused.insert(each.key(), ShortcutProblem::of(ShortcutProblem::Kind::takenByAnotherApp));
    refusedActions = refused;
    Q_EMIT failedChanged();
    registerWorkflowShortcuts();
}

void HotkeyCenter::unregisterAll()
{
    for (const AppAction action : std::as_const(registeredActions))
        services.hotKeys.unregisterHotKey(hotKeyId(action));
    registeredActions.clear();
    unregisterWorkflowShortcuts();
}

void HotkeyCenter::registerWorkflowShortcuts()
{
    unregisterWorkflowShortcuts();
    if (!handlerInstalled)
        return;
    QSet<QUuid> refused;
    const QList<CustomAction> workflows = services.preferences.customActions();
    for (qsizetype position = 0; position < workflows.size(); ++position) {
        const CustomAction& workflow = workflows.at(position);
        if (!workflow.shortcut)
            continue;
        const HotKeys::HotKeyId id = firstWorkflowId + HotKeys::HotKeyId(position);
        if (services.hotKeys.registerHotKey(id, workflow.shortcut->keyCode, workflow.shortcut->modifiers))
            customIDs.insert(id, workflow.id);
        else
            refused.insert(workflow.id);
    }
    refusedWorkflows = refused;
    Q_EMIT failedCustomChanged();
}

void HotkeyCenter::unregisterWorkflowShortcuts()
{
    for (const HotKeys::HotKeyId id : customIDs.keys())
        services.hotKeys.unregisterHotKey(id);
    customIDs.clear();
}

std::optional<ShortcutProblem> HotkeyCenter::setShortcut(std::optional<Shortcut> shortcut, AppAction action)
{
    if (shortcut) {
        if (auto problem = problemAmongWorkflows(
                *shortcut, action, actionShortcuts, readSystemShortcuts(services.systemShortcuts),
                services.preferences.customActions(), std::nullopt, services.preferences.prompts(), appNamer))
            return problem;
    }
    const std::optional<Shortcut> old =
        actionShortcuts.contains(action) ? std::optional(actionShortcuts.value(action)) : std::nullopt;
    if (registeredActions.remove(action))
        services.hotKeys.unregisterHotKey(hotKeyId(action));

    if (!shortcut || registerAction(action, *shortcut)) {
        if (shortcut)
            actionShortcuts.insert(action, *shortcut);
        else
            actionShortcuts.remove(action);
        if (refusedActions.remove(action))
            Q_EMIT failedChanged();
        storeShortcut(action, shortcut);
        Q_EMIT shortcutsChanged();
        return std::nullopt;
    }

    // The old shortcut goes back. When the desktop refuses even that one, the action has
    // no working shortcut, and the shortcut pages must say so.
    if (old && !registerAction(action, *old)) {
        refusedActions.insert(action, ShortcutProblem::of(ShortcutProblem::Kind::takenByAnotherApp));
        Q_EMIT failedChanged();
    }
    return ShortcutProblem::of(ShortcutProblem::Kind::takenByAnotherApp);
}

void HotkeyCenter::storeShortcut(AppAction action, const std::optional<Shortcut>& shortcut)
{
    const QByteArray json =
        shortcut ? QJsonDocument(shortcut->toJson()).toJson(QJsonDocument::Compact) : QByteArrayLiteral("null");
    services.defaults.set(storedKey(action), json);
}

std::optional<ShortcutProblem> HotkeyCenter::setWorkflowShortcut(std::optional<Shortcut> shortcut,
                                                                 const QUuid& workflowID)
{
    QList<CustomAction> workflows = services.preferences.customActions();
    if (shortcut) {
        if (auto problem = problemAmongWorkflows(*shortcut, std::nullopt, actionShortcuts,
                                                 readSystemShortcuts(services.systemShortcuts), workflows, workflowID,
                                                 services.preferences.prompts(), appNamer))
            return problem;
    }
    const auto found = std::find_if(workflows.begin(), workflows.end(),
                                    [&](const CustomAction& each) { return each.id == workflowID; });
    if (found == workflows.end())
        return std::nullopt;
    const std::optional<Shortcut> old = found->shortcut;
    found->shortcut = shortcut;
    // Storing the list registers the workflows' hotkeys again (through the settings'
    // change effects), which tells whether the desktop took the new one.
    services.preferences.setCustomActions(workflows);
    if (shortcut && refusedWorkflows.contains(workflowID)) {
        found->shortcut = old;
        services.preferences.setCustomActions(workflows);
        return ShortcutProblem::of(ShortcutProblem::Kind::takenByAnotherApp);
    }
    return std::nullopt;
}

bool HotkeyCenter::isApplicationActive() const
{
    return isSameApp(services.workspace.currentApplication(), services.workspace.frontmostApplication());
}

void HotkeyCenter::handlePress(HotKeys::HotKeyId id)
{
    const auto workflowID = customIDs.constFind(id);
    if (workflowID != customIDs.constEnd()) {
        const QList<CustomAction> workflows = services.preferences.customActions();
        const auto workflow = std::find_if(workflows.begin(), workflows.end(),
                                           [&](const CustomAction& each) { return each.id == *workflowID; });
        if (workflow != workflows.end()) {
            if (!(listener && isApplicationActive()) && onCustom)
                onCustom(*workflow);
            return;
        }
    }
    if (id < 1 || id > allCases<AppAction>().size())
        return;
    const AppAction action = allCases<AppAction>()[id - 1];
    if (consumeMenuRun(action))
        return;
    if (observer)
        observer(action);
    if (listener && isApplicationActive())
        listener(action);
    else if (onAction)
        onAction(action);
}

void HotkeyCenter::menuWillOpen(QMenu* opened)
{
    menu = opened;
    caughtInMenu.reset();
    if (menuTap || !opened)
        return;
    menuTap = std::make_unique<MenuKeyTap>(opened, [this](const MenuKey& key) { return handleMenuKey(key); });
}

bool HotkeyCenter::handleMenuKey(const MenuKey& key)
{
    const Shortcut pressed{key.keyCode, carbonModifiers(key.flags)};
    const auto isAnActionShortcut = [&] {
        return std::find(actionShortcuts.cbegin(), actionShortcuts.cend(), pressed) != actionShortcuts.cend();
    };
    // A held key runs its action once; its repeats never reach the menu.
    if (key.isRepeat)
        return caughtInMenu.has_value() || isAnActionShortcut();
    if (listener)
        return false;
    const auto found = std::find(actionShortcuts.cbegin(), actionShortcuts.cend(), pressed);
    if (found == actionShortcuts.cend())
        return false;
    const AppAction action = found.key();
    noteMenuRun(action);
    if (observer)
        observer(action);
    if (keepsMenuOpen(action, services.defaults)) {
        performOnMainRunLoop(this, [this, action] { runFromMenu(action); });
        return true;
    }
    caughtInMenu = action;
    if (menu)
        menu->close();
    return true;
}

void HotkeyCenter::runFromMenu(AppAction action)
{
    if (onAction)
        onAction(action);
}

std::optional<AppAction> HotkeyCenter::menuDidClose()
{
    if (menuRun)
        menuRun->at = services.scheduler.now();
    menuTap.reset();
    menu.clear();
    return std::exchange(caughtInMenu, std::nullopt);
}

void HotkeyCenter::noteMenuRun(AppAction action)
{
    menuRun = MenuRun{action, services.scheduler.now()};
}

bool HotkeyCenter::consumeMenuRun(AppAction action)
{
    if (!menuRun || menuRun->action != action || services.scheduler.now() - menuRun->at >= menuRunWindow)
        return false;
    menuRun.reset();
    return true;
}

} // namespace quorvel
