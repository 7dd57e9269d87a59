#pragma once

#include "hub/home/history_search.h"
#include "model/app_action.h"
#include "model/history/history_entry.h"
#include "model/payloads/payload.h"
#include "model/settings/privacy_permissions.h"
#include "platform/scheduler.h"

#include <QIcon>
#include <QObject>
#include <QStringList>

#include <functional>
#include <optional>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class History;
class HotkeyCenter;
class KeyboardLayout;
class Preferences;
class SettingsSelection;

// What the Home page shows and does: the greeting, the week's counts, the missing
// permissions, the Send-list card, the tiles and the searchable history. The page is a
// view over it; it lives while the page is shown.
class HomeModel : public QObject {
    Q_OBJECT
public:
    static constexpr Scheduler::Duration permissionPoll = std::chrono::seconds(2);

    struct Services {
        History& history;
        HotkeyCenter& hotkeys;
        Preferences& preferences;
        AgentRegistry& registry;
        AgentTargets& targets;
        const Permissions& permissions;
        const KeyboardLayout& layout;
        Scheduler& scheduler;
        QString fullName; // the account's, read once for the page
    };
    // What the page starts outside itself.
    struct Actions {
        std::function<void(AppAction action)> run; // a send from "home"
        std::function<void(const Payload&)> copy; // onto the clipboard, no agent in mind
        std::function<void(const Payload&)> sendAgain; // through the preview to the usual target
    };
    enum class HistoryState { off, empty, listed };

    HomeModel(Services services, Actions actions, SettingsSelection& selection, QObject* parent = nullptr);
    ~HomeModel() override;

    // The six actions of the tiles, in order.
    static const QList<AppAction>& tiles();

    QString greeting() const;
    // "3 screenshots", "1 text", "0 files": the last seven days, always all three.
    QStringList weekCounts() const;
    // The permissions still missing, by name, read afresh on every call.
    QStringList missingPermissions() const;
    // "Quorvel still needs Screen Recording and Accessibility."; empty when none is missing.
    QString permissionBanner() const;
    // Where a send goes, as the card's headline names it.
    QString agentName() const;
    QImage agentIcon() const;
    // The icon of the application a send went to; null when none is known by that name.
    QImage appIcon(const QString& appName) const;
    // The card's headline before the agent's name, with the Send-list shortcut.
    QString headlineText() const;
    QString explanation() const;
    // How to start the action: its own shortcut, the Send list's with the letter, or the
    // letter in the Send list.
    QString actionHint(AppAction action) const;

    HistoryState historyState() const;
    const QString& search() const { return searchText; }
    // Filters the history again; `historyChanged` tells when the sections show the search.
    void setSearch(const QString& text);
    // The history's entries that match the search, by day, as last filtered.
    const QList<DaySection>& sections() const { return filtered.sections(); }
    // Whether the search is still running over a large history.
    bool isSearching() const { return filtered.isSearching(); }

    // Buttons of the page.
    void allow();
    void changeShortcut();
    void tryIt();
    void runTile(AppAction action);
    // Buttons of a history row; nothing happens when nothing of the entry is left.
    void copy(const HistoryEntry& entry);
    void sendAgain(const HistoryEntry& entry);
    void remove(const HistoryEntry& entry);

    // Polls the permissions while the page is on screen.
    void setPolling(bool on);
    // Reads the permissions once; a change rebuilds the page.
    void pollPermissions();
    int tick() const { return ticks; }

Q_SIGNALS:
    // What the top of the page shows changed (a setting, a shortcut, a permission): the
    // page builds it again. `tick` has grown when a permission changed.
    void contentChanged();
    // The history, its setting or the sections of the search changed: the list is shown again.
    void historyChanged();

private:
    std::optional<QString> paletteShortcut() const;
    void filter();

    Services services;
    Actions actions;
    SettingsSelection& selection;
    QString searchText;
    HistorySearch filtered;
    PermissionStates granted;
    int ticks = 0;
    ScopedTimer pollTimer;
    bool polling = false;
};

} // namespace quorvel
