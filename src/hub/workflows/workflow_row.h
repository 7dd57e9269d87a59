#pragma once

#include "hub/workflows/workflow_list_model.h"
#include "hub/workflows/workflow_view_kit.h"

#include <QStringList>
#include <QWidget>

namespace quorvel {

class HubSymbolButton;
class StyledButton;

// The button of a card row: a symbol in a 28-point square, with a tooltip.
HubSymbolButton* rowIconButton(const QString& symbol, const QString& label, const QString& help);

// One workflow as a card: its number, title and what it does, its shortcut, and the
// buttons that move it up, open it and delete it.
class WorkflowRow final : public QWidget {
    Q_OBJECT
public:
    WorkflowRow(WorkflowListModel& model, const CustomAction& workflow, const WorkflowViewKit& kit,
                QWidget* parent = nullptr);

    // Everything the card shows; a card is made again when it changes.
    static QStringList content(const WorkflowListModel& model, const CustomAction& workflow,
                               const KeyboardLayout& layout);
    const QStringList& shown() const { return shownContent; }

    StyledButton* openButton() const;
    QString title() const;
    // The line under the title; none when it is left out.
    std::optional<QString> summary() const;
    HubSymbolButton* moveUpButton() const { return moveUp; }
    StyledButton* changeButton() const { return change; }
    HubSymbolButton* deleteButton() const { return remove; }

private:
    QStringList shownContent;
    class Face;
    Face* open;
    HubSymbolButton* moveUp = nullptr;
    StyledButton* change;
    HubSymbolButton* remove;
};

} // namespace quorvel
