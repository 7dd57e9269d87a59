#include "app/tray_item.h"

#include "app/send_flow_port.h"
#include "app/tray_choices.h"
#include "app/tray_symbols.h"
#include "input/hotkey_center.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/agents/usual_place_name.h"
#include "model/settings/preferences.h"
#include "platform/main_queue.h"
#include "platform/permissions.h"

#include <QApplication>

namespace quorvel {

TrayItem::TrayItem(Services services, Windows windows, QObject* parent)
    : QObject(parent)
    , services(services)
    , windows(std::move(windows))
{
    connect(&trayMenu, &QMenu::aboutToShow, this, [this] {
        rebuild();
        this->services.hotkeys.menuWillOpen(&trayMenu);
    });
    connect(&trayMenu, &QMenu::aboutToHide, this, &TrayItem::menuClosed);
    trayIcon.setContextMenu(&trayMenu);
    // Some trays open the menu only on a right click; a left click opens it as well.
    connect(&trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            trayMenu.popup(QCursor::pos());
    });
    refreshIcon();
    trayIcon.show();

    const auto refresh = [self = QPointer<TrayItem>(this)] {
        if (self)
            self->refreshIcon();
    };
    if (services.flow)
        services.flow->setOnStateChange(refresh);
    services.preferences.setOnLookChange(refresh);
}

TrayItem::~TrayItem()
{
    if (services.flow)
        services.flow->setOnStateChange({});
    services.preferences.setOnLookChange({});
}

bool TrayItem::isTrayAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayItem::refreshIcon()
{
    const auto shown = quorvel::trayIcon(services.flow && services.flow->isRecording(),
                                         services.flow ? services.flow->listeningKind() : std::nullopt);
    if (shown.kind == TrayIcon::Kind::style)
        trayIcon.setIcon(image(services.preferences.menuBarStyle()).value_or(QIcon()));
    else
        trayIcon.setIcon(traySymbol(shown.symbol));
    trayIcon.setToolTip(shown.description);
}

TrayMenuState TrayItem::currentState() const
{
    const auto& preferences = services.preferences;
    TrayMenuState state;
    if (services.flow) {
        state.recording = services.flow->isRecording();
        state.listeningKind = services.flow->listeningKind();
    }
    state.features = preferences.features();
    state.workflows = preferences.customActions();
    state.prompts = preferences.prompts();
    state.appName = [&targets = services.targets](const QString& bundleID) { return targets.appName(bundleID); };
    state.shortcuts = services.hotkeys.shortcuts();
    state.layout = &services.layout;
    const UsualPlaceFacts usual = currentUsualPlace(preferences, services.registry, services.targets);
    state.clipboardOnly = usual.clipboardOnly;
    state.askWhereToSend = usual.askWhereToSend;
    state.pinnedTargetID = preferences.pinnedTargetID();
    state.pinnedTargetName = usual.pinnedName;
    state.usualPlace = usual.usualPlace;
    state.usualTargetName = usual.usualTargetName;
    for (const auto& target : services.registry.sendableTargets()) {
        const auto icon = services.targets.smallIcon(target);
        state.sendableTargets.append({target.bundleID, target.name, icon ? QIcon(*icon) : QIcon()});
    }
    state.recordingSound = preferences.recordingSound();
    state.permissionsMissing = !services.permissions.isGranted(Permissions::Pane::screen) ||
        !services.permissions.isGranted(Permissions::Pane::accessibility);
    state.version = QApplication::applicationVersion();
    return state;
}

void TrayItem::rebuild()
{
    trayMenu.clear();
    fill(trayMenu, trayMenuRows(currentState()));
}

void TrayItem::fill(QMenu& menu, const QList<TrayMenuRow>& rows)
{
    for (const auto& row : rows) {
        if (row.separator) {
            menu.addSeparator();
            continue;
        }
        // The text after a tab is drawn in the menu's shortcut column; the keys
        // themselves reach the application through its global shortcuts.
        const auto text = row.keys.isEmpty() ? row.title : row.title + QLatin1Char('\t') + row.keys;
        if (!row.submenu.isEmpty()) {
            auto* submenu = menu.addMenu(text);
            fill(*submenu, row.submenu);
            continue;
        }
        auto* action = menu.addAction(text);
        action->setIcon(row.icon.isNull() ? traySymbol(row.symbol) : row.icon);
        action->setCheckable(row.checkable);
        action->setChecked(row.checked);
        const auto handler = handlerFor(row);
        action->setEnabled(row.enabled && handler);
        if (handler)
            connect(action, &QAction::triggered, this, handler);
    }
}

std::function<void()> TrayItem::handlerFor(const TrayMenuRow& row)
{
    auto& preferences = services.preferences;
    auto* flow = services.flow;
    switch (row.command) {
    case TrayCommand::none:
        return {};
    case TrayCommand::openHome:
        return windows.openHome;
    case TrayCommand::runAction:
        if (!flow || !row.action)
            return {};
        return [this, flow, action = *row.action] {
            services.hotkeys.noteMenuRun(action);
            // On a later turn, so the menu has closed before a capture starts.
            performOnMainRunLoop(this, [flow, action] { flow->run(action, QStringLiteral("menu")); });
        };
    case TrayCommand::runWorkflow:
        if (!flow)
            return {};
        return [this, flow, id = row.value] {
            const auto workflows = services.preferences.customActions();
            const auto found = std::find_if(workflows.cbegin(), workflows.cend(), [&id](const CustomAction& workflow) {
                return workflow.id == QUuid::fromString(id);
            });
            // A workflow deleted while the menu was open runs nothing.
            if (found == workflows.cend())
                return;
            performOnMainRunLoop(
                this, [flow, workflow = *found] { flow->runWorkflow(workflow, QStringLiteral("action-menu")); });
        };
    case TrayCommand::openPermissions:
        return windows.openPermissions;
    case TrayCommand::checkForUpdates:
        return windows.checkForUpdates;
    case TrayCommand::reportProblem:
        return windows.reportProblem;
    case TrayCommand::sendFeedback:
        return windows.sendFeedback;
    case TrayCommand::openSettings:
        return windows.openSettings;
    case TrayCommand::quit:
        return [] { QApplication::quit(); };
    case TrayCommand::pickLast:
        return [&preferences] { pickLast(preferences); };
    case TrayCommand::pickAsk:
        return [&preferences] { pickAsk(preferences); };
    case TrayCommand::pickTarget:
        return [&preferences, bundleID = row.value] { pickTarget(preferences, bundleID); };
    case TrayCommand::pickClipboard:
        return [&preferences] { pickClipboard(preferences); };
    case TrayCommand::pickSound:
        return [&preferences, sound = row.value] { pickSound(preferences, sound); };
    }
    return {};
}

void TrayItem::menuClosed()
{
    const auto caught = services.hotkeys.menuDidClose();
    if (caught && services.flow)
        performOnMainRunLoop(
            this, [flow = services.flow, action = *caught] { flow->run(action, QStringLiteral("shortcut")); });
}

} // namespace quorvel
