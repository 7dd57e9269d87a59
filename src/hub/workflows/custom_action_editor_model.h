#pragma once

#include "hub/workflows/workflow_list_model.h"
#include "model/agents/agent_target.h"
#include "model/shortcut_check.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QUuid>

#include <optional>

namespace quorvel {

class AgentRegistry;
class HotkeyCenter;
class SaveFolder;

// Which parts of the editor a workflow shows. A part that is not shown keeps its stored
// value; whether the value counts is decided where the workflow runs.
struct EditorRows {
    bool options = false; // the block of the three below
    bool markUp = false;
    bool voice = false;
    bool prompt = false;
    bool ending = false;

    bool operator==(const EditorRows&) const = default;
};

EditorRows editorRows(const CustomAction& workflow, const QList<Prompt>& prompts);

// One entry of a choice: its value and how its row reads.
template <typename V> struct EditorChoice {
    V value;
    QString title;
    QImage icon = {};
    bool dividerBefore = false;
};

// The applications a workflow can send to: the sendable targets that are whole
// applications, each once, and the workflow's own application at the end when it is
// not among them but still running or installed.
QList<AgentTarget> placeApps(const QList<AgentTarget>& sendable, const CustomAction::Place& place,
                             const AgentTargets& targets);

// The editor of one workflow on the Workflows page: every change is written into the
// stored workflow at once; Done only closes it. It also says which rows show, what each
// choice offers and what went wrong with the last shortcut.
class CustomActionEditorModel final : public QObject {
    Q_OBJECT
public:
    struct Services {
        HotkeyCenter& hotkeys;
        const AgentRegistry& registry;
        AgentTargets& targets;
        SaveFolder& folder;
    };

    CustomActionEditorModel(WorkflowListModel& list, QUuid id, Services services, QObject* parent = nullptr);

    const QUuid& id() const { return workflowID; }
    // The stored workflow; none once it is gone.
    std::optional<CustomAction> workflow() const { return list.workflow(workflowID); }
    int number() const { return list.number(workflowID); }
    bool isFirst() const { return number() == 1; }
    QString title() const;
    // The name field's placeholder: what the workflow does.
    QString summary() const;
    EditorRows rows() const;

    QList<EditorChoice<AppAction>> captureChoices() const;
    QList<EditorChoice<std::optional<QUuid>>> promptChoices() const;
    QList<EditorChoice<CustomAction::Place>> placeChoices() const;
    QList<EditorChoice<CustomAction::Ending>> endingChoices() const;

    void setName(const QString& name);
    void setCapture(AppAction capture);
    void setMarkUp(bool on);
    void setVoice(bool on);
    void setPromptID(std::optional<QUuid> promptID);
    // A change to a folder while none is chosen asks for one.
    void setPlace(const CustomAction::Place& place);
    void setEnding(CustomAction::Ending ending);

    // The header's buttons, handed to the list.
    void moveUp() { list.moveUp(workflowID); }
    void deleteWorkflow() { list.deleteWorkflow(workflowID); }
    void done() { list.closeEditor(); }

    // The shortcut field's result: none clears the shortcut; a problem stores nothing and
    // keeps the field recording.
    std::optional<ShortcutProblem> shortcutChanged(std::optional<Shortcut> shortcut);
    void shortcutCancelled();
    // The red line under the shortcut: the last problem, else a refusal by the desktop.
    std::optional<QString> shortcutMessage() const;

Q_SIGNALS:
    // Something the editor shows changed: the workflow, the prompts, the after-paste
    // choice, the save folder, the desktop's refusals or the message.
    void changed();

private:
    template <typename Edit> void edit(Edit&& change);

    WorkflowListModel& list;
    QUuid workflowID;
    Services services;
    std::optional<QString> message;
};

} // namespace quorvel
