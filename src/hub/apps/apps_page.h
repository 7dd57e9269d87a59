#pragma once

#include "hub/apps/ai_apps.h"
#include "platform/color_scheme.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class Preferences;
class SettingsGroup;
class SettingsPage;
class StyledButton;
class SwitchRow;

// Lets the user pick an application and returns at once; `done` later gets its
// identifier, or none when the user cancelled or the item is no readable application.
using ApplicationChooser = std::function<void(std::function<void(std::optional<QString> bundleID)> done)>;

// The Apps page: the usual place, the user's AI apps with their switches and the way to
// add and remove their own, the other applications, the routes and the terminals switch.
class AppsPage final : public QWidget {
    Q_OBJECT
public:
    struct Services {
        AgentRegistry& registry;
        AgentTargets& targets;
        Preferences& preferences;
        ApplicationChooser chooseApplication;
        ColorScheme scheme = ColorScheme::light;
    };
    // Cards of other parts of the main window, made when the page is, in page order.
    struct Groups {
        std::function<QWidget*()> usualPlace;
        std::function<QWidget*()> otherApps;
        std::function<QWidget*()> routes;
    };

    AppsPage(Services services, Groups groups, QWidget* parent = nullptr);

    AiApps& model() { return apps; }
    SettingsPage* page() const { return settingsPage; }
    // The agent's switch; none when it has no row.
    SwitchRow* agentSwitch(const QString& bundleID) const;
    // The agent's "Remove"; none unless the user added it.
    StyledButton* removeButton(const QString& bundleID) const;
    StyledButton* addButton() const { return add; }
    QString errorText() const;
    SwitchRow* terminalsSwitch() const { return terminals; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* agentRow(const AgentTarget& target);
    void rebuildAgents();

    Services services;
    AiApps apps;
    SettingsPage* settingsPage;
    QVBoxLayout* agentsHolder = nullptr;
    QPointer<SettingsGroup> agentsGroup;
    StyledButton* add = nullptr;
    QLabel* error = nullptr;
    SwitchRow* terminals = nullptr;
    bool looked = false;
};

} // namespace quorvel
