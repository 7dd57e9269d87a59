#pragma once

#include "hub/workflows/custom_action_editor_model.h"
#include "hub/workflows/workflow_view_kit.h"
#include "panels/controls/settings_group.h"
#include "panels/dropdown/dropdown.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace quorvel {

class HubSymbolButton;
class StyledButton;
class SwitchRow;
class WorkflowShortcutField;

// The editor of one workflow in the place of its card: every field a row of one card,
// every change stored at once.
class CustomActionEditor final : public QWidget {
    Q_OBJECT
public:
    CustomActionEditor(CustomActionEditorModel* model, WorkflowViewKit kit, QWidget* parent = nullptr);

    CustomActionEditorModel& model() const { return *editorModel; }

    QLineEdit* nameField() const { return name; }
    HubSymbolButton* moveUpButton() const { return moveUp; }
    StyledButton* doneButton() const { return done; }
    HubSymbolButton* deleteButton() const { return remove; }
    Dropdown<AppAction>* captureChoice() const { return capture; }
    SwitchRow* markUpSwitch() const { return markUp; }
    SwitchRow* voiceSwitch() const { return voice; }
    Dropdown<std::optional<QUuid>>* promptChoice() const { return prompt; }
    Dropdown<CustomAction::Place>* placeChoice() const { return place; }
    Dropdown<CustomAction::Ending>* endingChoice() const { return ending; }
    WorkflowShortcutField* shortcutField() const { return shortcut; }
    QLabel* shortcutMessage() const { return message; }

private:
    // What decides which controls there are; the card is made again when it changes.
    QStringList shape() const;
    void refresh();
    void rebuild();
    QWidget* header(const CustomAction& workflow);
    QWidget* shortcutSection();

    CustomActionEditorModel* editorModel;
    WorkflowViewKit kit;
    QVBoxLayout* layout;
    QPointer<SettingsGroup> card;
    QStringList builtShape;
    QLineEdit* name = nullptr;
    HubSymbolButton* moveUp = nullptr;
    StyledButton* done = nullptr;
    HubSymbolButton* remove = nullptr;
    Dropdown<AppAction>* capture = nullptr;
    SwitchRow* markUp = nullptr;
    SwitchRow* voice = nullptr;
    Dropdown<std::optional<QUuid>>* prompt = nullptr;
    Dropdown<CustomAction::Place>* place = nullptr;
    Dropdown<CustomAction::Ending>* ending = nullptr;
    WorkflowShortcutField* shortcut = nullptr;
    QLabel* message = nullptr;
};

} // namespace quorvel
