#include "hub/home/home_model.h"

#include "hub/home/account_name.h"
#include "hub/settings_selection.h"
#include "input/hotkey_center.h"
#include "model/agents/agent_registry.h"
#include "model/history/history.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"

#include <QLocale>

namespace quorvel {

HomeModel::HomeModel(Services services, Actions actions, SettingsSelection& selection, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , actions(std::move(actions))
    , selection(selection)
    , granted(permissionStates(this->services.permissions))
{
    const auto changed = [this] { Q_EMIT contentChanged(); };
    connect(&this->services.hotkeys, &HotkeyCenter::shortcutsChanged, this, changed);
    Preferences& preferences = this->services.preferences;
    // Any setting may change where a send goes (the usual agent, asking each time) or what
    // the card says.
    connect(&preferences, &Preferences::settingAssigned, this, changed);
    connect(&preferences, &Preferences::keepHistoryChanged, this, [this] { Q_EMIT historyChanged(); });
    // The week's counts stand at the top of the page.
    connect(&this->services.history, &History::entriesChanged, this, [this] {
        Q_EMIT contentChanged();
        filter();
    });
    connect(&filtered, &HistorySearch::finished, this, &HomeModel::historyChanged);
    filter();
}

HomeModel::~HomeModel() = default;

const QList<AppAction>& HomeModel::tiles()
{
    static const QList<AppAction> actions{AppAction::screenshot, AppAction::record,    AppAction::selection,
                                          AppAction::page,       AppAction::clipboard, AppAction::file};
    return actions;
}

QString HomeModel::greeting() const
{
    const QString first = firstName(services.fullName);
    return localizedFormat(QStringLiteral("Welcome back%@"),
                           {first.isEmpty() ? QString() : QStringLiteral(", ") + first});
}

QStringList HomeModel::weekCounts() const
{
    const QDateTime now = services.scheduler.currentDateTime();
    QDateTime since = now.addDays(-7);
    if (!since.isValid())
        since = now;
    const History& history = services.history;
    const int files =
        history.countSince(QStringLiteral("File"), since) + history.countSince(QStringLiteral("Video"), since);
    return {
        localizedPlural(history.countSince(QStringLiteral("Screenshot"), since), QStringLiteral("1 screenshot"),
                        QStringLiteral("%d screenshots")),
        localizedPlural(history.countSince(QStringLiteral("Text"), since), QStringLiteral("1 text"),
                        QStringLiteral("%d texts")),
        localizedPlural(files, QStringLiteral("1 file"), QStringLiteral("%d files")),
    };
}

QStringList HomeModel::missingPermissions() const
{
    QStringList missing;
    if (!services.permissions.isGranted(Permissions::Pane::screen))
        missing.append(localizedText(QStringLiteral("Screen Recording")));
    if (!services.permissions.isGranted(Permissions::Pane::accessibility))
        missing.append(localizedText(QStringLiteral("Accessibility")));
    return missing;
}

QString HomeModel::permissionBanner() const
{
    const QStringList missing = missingPermissions();
    if (missing.isEmpty())
        return {};
    return localizedFormat(QStringLiteral("Quorvel still needs %@."), {QLocale().createSeparatedList(missing)});
}

QString HomeModel::agentName() const
{
    if (services.preferences.askWhereToSend())
        return localizedText(QStringLiteral("the agent you pick"));
    if (const auto target = services.registry.usualTarget())
        return target->name;
    return localizedText(QStringLiteral("your agent"));
}

QImage HomeModel::agentIcon() const
{
    if (services.preferences.askWhereToSend())
        return {};
    const auto target = services.registry.usualTarget();
    if (!target)
        return {};
    const auto icon = services.targets.icon(*target);
    return icon ? icon->pixmap(64, 64).toImage() : QImage();
}

QImage HomeModel::appIcon(const QString& appName) const
{
    const auto icon = services.registry.iconForAppName(appName);
    return icon ? icon->pixmap(32, 32).toImage() : QImage();
}

std::optional<QString> HomeModel::paletteShortcut() const
{
    const auto shortcuts = services.hotkeys.shortcuts();
    const auto found = shortcuts.constFind(AppAction::palette);
    if (found == shortcuts.constEnd())
        return std::nullopt;
    return found->displayText(services.layout);
}

QString HomeModel::headlineText() const
{
    if (const auto shortcut = paletteShortcut())
        return localizedFormat(QStringLiteral("Press %@ to send anything to"), {*shortcut});
    return localizedText(QStringLiteral("Send anything to"));
}

QString HomeModel::explanation() const
{
    if (services.preferences.afterPaste() == AfterPaste::pasteAndSend)
        return localizedText(QStringLiteral("A short list opens. Press a letter: S for an area of the screen, T for "
                                            "selected text, L for a page. It lands in the message box and goes "
                                            "straight away."));
    return localizedText(QStringLiteral("A short list opens. Press a letter: S for an area of the screen, T for "
                                        "selected text, L for a page. It lands in the message box, and you press "
                                        "Enter when you're ready."));
}

QString HomeModel::actionHint(AppAction action) const
{
    const auto shortcuts = services.hotkeys.shortcuts();
    if (const auto own = shortcuts.constFind(action); own != shortcuts.constEnd())
        return own->displayText(services.layout);
    if (const auto palette = paletteShortcut())
        return localizedFormat(QStringLiteral("%@, then %@"), {*palette, letter(action)});
    return localizedFormat(QStringLiteral("In the Send list: %@"), {letter(action)});
}

HomeModel::HistoryState HomeModel::historyState() const
{
    if (!services.preferences.keepHistory())
        return HistoryState::off;
    return services.history.entries().isEmpty() ? HistoryState::empty : HistoryState::listed;
}

void HomeModel::setSearch(const QString& text)
{
    if (text == searchText)
        return;
    searchText = text;
    filter();
}

void HomeModel::filter()
{
    filtered.run(services.history.entries(), searchText, services.scheduler.currentDateTime().toLocalTime().date());
}

void HomeModel::allow()
{
    selection.setTab(SettingsTab::permissions);
}

void HomeModel::changeShortcut()
{
    selection.setTab(SettingsTab::shortcuts);
}

void HomeModel::tryIt()
{
    runTile(AppAction::palette);
}

void HomeModel::runTile(AppAction action)
{
    if (actions.run)
        actions.run(action);
}

void HomeModel::copy(const HistoryEntry& entry)
{
    if (const auto payload = services.history.payloadForEntry(entry); payload && actions.copy)
        actions.copy(*payload);
}

void HomeModel::sendAgain(const HistoryEntry& entry)
{
    if (const auto payload = services.history.payloadForEntry(entry); payload && actions.sendAgain)
        actions.sendAgain(*payload);
}

void HomeModel::remove(const HistoryEntry& entry)
{
    services.history.remove(entry);
}

void HomeModel::setPolling(bool on)
{
    polling = on;
    if (!on) {
        pollTimer.cancel();
        return;
    }
    if (!pollTimer.isActive())
        pollTimer.start(services.scheduler, permissionPoll, [this] { pollPermissions(); });
}

void HomeModel::pollPermissions()
{
    const PermissionStates now = permissionStates(services.permissions);
    if (now != granted) {
        granted = now;
        ++ticks;
        Q_EMIT contentChanged();
    }
    if (polling)
        pollTimer.start(services.scheduler, permissionPoll, [this] { pollPermissions(); });
}

} // namespace quorvel
