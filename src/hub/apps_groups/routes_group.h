#pragma once

#include "hub/apps_groups/routes_editor.h"
#include "model/settings/capture_choices.h"
#include "panels/dropdown/dropdown.h"

#include "panels/controls/settings_group.h"

#include <QPointer>
#include <QWidget>

class QAbstractButton;

namespace quorvel {

// The Apps page's "Rules" card: one row per rule, "From app → To app" with Remove, then
// the row that adds a rule.
class RoutesGroup final : public QWidget {
    Q_OBJECT
public:
    RoutesGroup(RoutesEditor::Services services, DropdownList& dropdowns, Screens& screens, QWidget* parent = nullptr);

    RoutesEditor& editor() { return model; }
    SettingsGroup* card() const { return group; }
    Dropdown<QString>* fromList() const { return fromDropdown; }
    Dropdown<QString>* toList() const { return toDropdown; }
    QAbstractButton* addButton() const { return add; }
    // The Remove buttons, one per rule in order.
    const QList<QAbstractButton*>& removeButtons() const { return removes; }

private:
    void rebuild();
    QWidget* ruleRow(const Route& route);
    QWidget* addRuleRow();
    QList<DropdownItem<QString>> appItems(const QList<AgentTarget>& apps);

    RoutesEditor model;
    Preferences& preferences;
    AgentTargets& targets;
    DropdownList& dropdowns;
    Screens& screens;
    QPointer<SettingsGroup> group;
    Dropdown<QString>* fromDropdown = nullptr;
    Dropdown<QString>* toDropdown = nullptr;
    QAbstractButton* add = nullptr;
    QList<QAbstractButton*> removes;
};

} // namespace quorvel
