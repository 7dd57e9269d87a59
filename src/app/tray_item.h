#pragma once

#include "app/tray_menu_model.h"

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>

#include <functional>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class HotkeyCenter;
class KeyboardLayout;
class Permissions;
class Preferences;
class SendFlowPort;

// The application's icon in the tray and its menu, rebuilt from the current settings and
// states each time it opens. Chosen rows run through the send flow, the settings or the
// windows the shell connects; a row whose window is not connected is shown disabled.
class TrayItem : public QObject {
    Q_OBJECT
public:
    struct Services {
        Preferences& preferences;
        HotkeyCenter& hotkeys;
        AgentRegistry& registry;
        AgentTargets& targets;
        const KeyboardLayout& layout;
        const Permissions& permissions;
        SendFlowPort* flow; // none: no row starts a send
    };
    struct Windows {
        std::function<void()> openHome;
        std::function<void()> openSettings;
        std::function<void()> openPermissions;
        std::function<void()> checkForUpdates;
        std::function<void()> reportProblem;
        std::function<void()> sendFeedback;
    };

    TrayItem(Services services, Windows windows, QObject* parent = nullptr);
    ~TrayItem() override;

    void refreshIcon();
    // Whether the desktop shows a tray at all; without one the user needs another way in.
    static bool isTrayAvailable();

    // A notice from the tray, for a failure the user must know of.
    void showMessage(const QString& title, const QString& text) { trayIcon.showMessage(title, text); }

    QMenu& menu() { return trayMenu; }
    const QSystemTrayIcon& icon() const { return trayIcon; }

private:
    TrayMenuState currentState() const;
    void rebuild();
    void fill(QMenu& menu, const QList<TrayMenuRow>& rows);
    std::function<void()> handlerFor(const TrayMenuRow& row);
    void menuClosed();

    Services services;
    Windows windows;
    QMenu trayMenu;
    QSystemTrayIcon trayIcon;
};

} // namespace quorvel
