#pragma once

#include "input/menu_keys.h"
#include "model/app_action.h"
#include "model/custom_action.h"
#include "model/shortcut.h"
#include "model/shortcut_check.h"
#include "platform/hot_keys.h"
#include "platform/scheduler.h"

#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

#include <QMenu>

namespace quorvel {

class Defaults;
class Preferences;
class SystemShortcuts;
class Workspace;

// The owner of the application's system-wide shortcuts: one optional shortcut per action
// (stored under "shortcut.<action>", with three defaults) and one per workflow. It
// registers them with the desktop, turns presses into calls of its hooks, stores changed
// shortcuts after checking them for conflicts, and recognises the action shortcuts
// pressed while the tray menu is open.
class HotkeyCenter : public QObject {
    Q_OBJECT
public:
    static constexpr HotKeys::HotKeyId firstWorkflowId = 1000;
    // The time in which a hotkey press of an action just started from the open menu is
    // the same press arriving a second way.
    static constexpr Scheduler::Duration menuRunWindow = std::chrono::milliseconds(1500);

    struct Services {
        HotKeys& hotKeys;
        Preferences& preferences;
        Defaults& defaults;
        const SystemShortcuts& systemShortcuts;
        const Workspace& workspace; // whether this application is the active one
        Scheduler& scheduler;
    };

    // Loads the action shortcuts; registers nothing yet.
    explicit HotkeyCenter(Services services, QObject* parent = nullptr);
    ~HotkeyCenter() override;

    // Hooks the application shell sets: the send flow runs an action's or a workflow's
    // press; the practice step observes presses; a listener takes them while this
    // application is active; the agent registry names a workflow's destination app.
    std::function<void(AppAction)> onAction;
    std::function<void(const CustomAction&)> onCustom;
    std::function<void(AppAction)> listener;
    std::function<void(AppAction)> observer;
    CustomAction::AppNamer appNamer;

    static std::optional<Shortcut> defaultShortcut(AppAction action);
    static HotKeys::HotKeyId hotKeyId(AppAction action);

    // Lets presses reach the centre; workflow shortcuts are registered only after this.
    void installHandler();
    bool isHandlerInstalled() const { return handlerInstalled; }

    void registerAll();
    void unregisterAll();
    // Removes the workflows' hotkeys and, once the handler is installed, registers one for
    // every workflow with a shortcut, noting the ones the desktop refuses.
    void registerWorkflowShortcuts();
    void unregisterWorkflowShortcuts();

    // None on success; a problem means nothing changed.
    std::optional<ShortcutProblem> setShortcut(std::optional<Shortcut> shortcut, AppAction action);
    std::optional<ShortcutProblem> setWorkflowShortcut(std::optional<Shortcut> shortcut, const QUuid& workflowID);

    QMap<AppAction, Shortcut> shortcuts() const { return actionShortcuts; }
    // Actions whose shortcut the desktop refused at the last registration.
    QMap<AppAction, ShortcutProblem> failed() const { return refusedActions; }
    // Workflows whose shortcut the desktop refused at the last registration.
    QSet<QUuid> failedCustom() const { return refusedWorkflows; }
    // Which workflow each registered hotkey stands for.
    QMap<HotKeys::HotKeyId, QUuid> workflowHotKeys() const { return customIDs; }

    // The tray menu tells the centre when it opens and closes. While it is open its key
    // presses are matched with the action shortcuts: an action that keeps the menu open
    // runs at once, any other closes the menu and is handed out by `menuDidClose`.
    void menuWillOpen(QMenu* menu);
    std::optional<AppAction> menuDidClose();
    QMenu* openMenu() const { return menu.data(); }
    // The shell notes an action chosen from the open menu, before it runs it.
    void noteMenuRun(AppAction action);
    // True (and forgotten) when `action` was started from the open menu less than
    // `menuRunWindow` ago: its hotkey press is then dropped.
    bool consumeMenuRun(AppAction action);
    // Whether the key press in the open menu is swallowed.
    bool handleMenuKey(const MenuKey& key);

Q_SIGNALS:
    void shortcutsChanged();
    void failedChanged();
    void failedCustomChanged();

private:
    struct MenuRun {
        AppAction action;
        Scheduler::Duration at;
    };

    void load();
    bool registerAction(AppAction action, const Shortcut& shortcut);
    void handlePress(HotKeys::HotKeyId id);
    bool isApplicationActive() const;
    void storeShortcut(AppAction action, const std::optional<Shortcut>& shortcut);
    void runFromMenu(AppAction action);

    Services services;
    bool handlerInstalled = false;
    QMap<AppAction, Shortcut> actionShortcuts;
    QMap<AppAction, ShortcutProblem> refusedActions;
    QSet<AppAction> registeredActions;
    QMap<HotKeys::HotKeyId, QUuid> customIDs;
    QSet<QUuid> refusedWorkflows;

    QPointer<QMenu> menu;
    std::unique_ptr<MenuKeyTap> menuTap;
    std::optional<AppAction> caughtInMenu;
    std::optional<MenuRun> menuRun;
};

} // namespace quorvel
