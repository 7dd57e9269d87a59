#pragma once

#include "model/custom_action.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <functional>
#include <optional>

namespace quorvel {

class Preferences;

// How the main window names a workflow: its trimmed name, else what it does, with its
// destination app and its ending.
QString workflowTitle(const CustomAction& workflow, const QList<Prompt>& prompts,
                      const CustomAction::AppNamer& appName);
// Whether a card shows the summary under the title: not when the name is blank (the
// title is the summary then), nor when the name holds every meaningful word of it.
bool showsSummaryLine(const QString& name, const QString& summary);

// The workflows as the Workflows page edits them: numbered cards in stored order, at
// most nine, one of them open in the editor. The list itself lives in the settings; every
// change is written there at once, which registers the workflows' shortcuts anew.
class WorkflowListModel final : public QObject {
    Q_OBJECT
public:
    // One per number key.
    static constexpr int limit = 9;

    struct Services {
        Preferences& preferences;
        // The ready-made workflows of this moment, over the saved prompts.
        std::function<QList<CustomAction>(const QList<Prompt>&)> readyMade;
        CustomAction::AppNamer appName;
    };

    explicit WorkflowListModel(Services services, QObject* parent = nullptr);

    Preferences& preferences() const { return services.preferences; }
    const CustomAction::AppNamer& appName() const { return services.appName; }

    QList<CustomAction> workflows() const;
    std::optional<CustomAction> workflow(const QUuid& id) const;
    // The 1-based position of the first workflow with this id; 0 when there is none.
    int number(const QUuid& id) const;
    QList<CustomAction> readyMade() const;

    QString title(const CustomAction& workflow) const;
    // The summary with the destination and the ending named.
    QString summary(const CustomAction& workflow) const;
    // The line under a card's title; none when it is left out.
    std::optional<QString> summaryLine(const CustomAction& workflow) const;

    bool canAdd() const { return workflows().size() < limit; }
    // The note beside the add controls.
    QString note() const;

    std::optional<QUuid> openID() const { return open; }

    // Appends a copy with a fresh id; nothing once the list holds nine.
    void add(const CustomAction& workflow, bool openIt);
    // A nameless area screenshot to the usual place, opened in the editor.
    void addBlank();
    // Swaps the workflow with the one before it; the first stays.
    void moveUp(const QUuid& id);
    // Removes every workflow with the id and closes its editor.
    void deleteWorkflow(const QUuid& id);
    void openEditor(const QUuid& id);
    void closeEditor();

Q_SIGNALS:
    // The stored workflows or prompts changed, here or elsewhere.
    void changed();
    void openChanged();

private:
    void setOpen(std::optional<QUuid> id);

    Services services;
    std::optional<QUuid> open;
};

} // namespace quorvel
