#pragma once

#include "hub/workflows/custom_action_editor.h"
#include "hub/workflows/custom_action_editor_model.h"
#include "hub/workflows/workflow_list_model.h"
#include "hub/workflows/workflow_view_kit.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class DropdownMenuButton;
class SettingsPage;
class StyledButton;
class WorkflowRow;

// The numbered workflows, one of them open in its editor, with the controls that add
// more; the ready-made ones in their place while there are none.
class WorkflowListView final : public QWidget {
    Q_OBJECT
public:
    WorkflowListView(WorkflowListModel& model, CustomActionEditorModel::Services editorServices, WorkflowViewKit kit,
                     QWidget* parent = nullptr);

    // The card or the editor of each workflow, in list order.
    const QList<QWidget*>& elements() const { return shownElements; }
    CustomActionEditor* editor() const { return openEditor; }
    // The empty state's "Add" buttons, one per ready-made workflow, then "Add a workflow".
    const QList<StyledButton*>& emptyStateButtons() const { return emptyButtons; }
    QLabel* note() const { return noteLabel; }
    DropdownMenuButton* readyMadeButton() const { return readyMade; }
    StyledButton* addButton() const { return add; }

private:
    // What decides which elements there are.
    QStringList structure() const;
    void refresh();
    void rebuild();
    QWidget* emptyState();
    QWidget* addRow();

    WorkflowListModel& model;
    CustomActionEditorModel::Services editorServices;
    WorkflowViewKit kit;
    QVBoxLayout* layout;
    QStringList builtStructure;
    QList<QWidget*> shownElements;
    QPointer<CustomActionEditor> openEditor;
    QList<StyledButton*> emptyButtons;
    QLabel* noteLabel = nullptr;
    DropdownMenuButton* readyMade = nullptr;
    StyledButton* add = nullptr;
};

// The Workflows page of the main window.
class ActionsTab final : public QWidget {
    Q_OBJECT
public:
    ActionsTab(WorkflowListModel::Services listServices, CustomActionEditorModel::Services editorServices,
               WorkflowViewKit kit, QWidget* parent = nullptr);

    WorkflowListModel& model() const { return *listModel; }
    WorkflowListView* list() const { return listView; }
    SettingsPage* page() const { return settingsPage; }

private:
    WorkflowListModel* listModel;
    SettingsPage* settingsPage;
    WorkflowListView* listView;
};

} // namespace quorvel
