#include "hub/workflows/workflow_row.h"

#include "hub/workflows/hub_symbol_button.h"
#include "hub/workflows/one_line_label.h"
#include "model/localized_text.h"
#include "panels/controls/keycap.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {
namespace {

constexpr int iconSide = 28;
constexpr int shortcutCellWidth = 72;

QString shortcutText(const CustomAction& workflow, const KeyboardLayout& layout)
{
    return workflow.shortcut ? workflow.shortcut->displayText(layout) : QString();
}

} // namespace

HubSymbolButton* rowIconButton(const QString& symbol, const QString& label, const QString& help)
{
    return new HubSymbolButton(WashButton{7}, symbol, 13, label, help, iconSide);
}

QStringList WorkflowRow::content(const WorkflowListModel& model, const CustomAction& workflow,
                                 const KeyboardLayout& layout)
{
    return {QString::number(model.number(workflow.id)), model.title(workflow),
            model.summaryLine(workflow).value_or(QString()), shortcutText(workflow, layout)};
}

WorkflowRow::WorkflowRow(WorkflowListModel& model, const CustomAction& workflow, const WorkflowViewKit& kit,
                         QWidget* parent)
    : QWidget(parent)
    , shownContent(content(model, workflow, kit.layout))
{
    const QUuid id = workflow.id;
    const int number = model.number(id);
    const QString workflowName = model.title(workflow);

    auto* face = new QWidget;
    auto* faceLine = new QHBoxLayout(face);
    faceLine->setContentsMargins(0, 0, 0, 0);
    faceLine->setSpacing(12);
    faceLine->addWidget(new Keycap(KeycapFace{QString::number(number), false, 11}), 0, Qt::AlignVCenter);
    auto* words = new QVBoxLayout;
    words->setSpacing(2);
    title = new OneLineLabel(workflowName, systemFont(14), Paint::ink.in(kit.scheme));
    words->addWidget(title);
    if (const auto line = model.summaryLine(workflow)) {
        summary = new OneLineLabel(*line, systemFont(12), Paint::mutedInk.in(kit.scheme));
        words->addWidget(summary);
    }
    faceLine->addLayout(words, 1);
    faceLine->addSpacing(8);
    open = new StyledButton(WashButton{6}, face);
    open->setAccessibleName(workflowName);
    open->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // A long title gives up width (it ends in "…") rather than pushing the buttons out.
    open->setMinimumWidth(1);
    connect(open, &QAbstractButton::clicked, &model, [&model, id] { model.openEditor(id); });

    auto* shortcutCell = new QWidget;
    shortcutCell->setMinimumWidth(shortcutCellWidth);
    auto* cellLine = new QHBoxLayout(shortcutCell);
    cellLine->setContentsMargins(0, 0, 0, 0);
    cellLine->addStretch(1);
    if (workflow.shortcut)
        cellLine->addWidget(new Keycap(KeycapFace{shortcutText(workflow, kit.layout), false, 11}));

    change = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Change")));
    change->setAccessibleName(localizedFormat(QStringLiteral("Change %@"), {workflowName}));
    connect(change, &QAbstractButton::clicked, &model, [&model, id] { model.openEditor(id); });
    remove = rowIconButton(QStringLiteral("trash"), localizedFormat(QStringLiteral("Delete %@"), {workflowName}),
                           localizedText(QStringLiteral("Delete this workflow")));
    connect(remove, &QAbstractButton::clicked, &model, [&model, id] { model.deleteWorkflow(id); });

    auto* rowWidget = new QWidget;
    auto* row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(open, 1, Qt::AlignVCenter);
    row->addWidget(shortcutCell, 0, Qt::AlignVCenter);
    if (number > 1) {
        moveUp = rowIconButton(QStringLiteral("arrow.up"), localizedText(QStringLiteral("Move up")),
                               localizedText(QStringLiteral("Move up, so it takes the number before")));
        connect(moveUp, &QAbstractButton::clicked, &model, [&model, id] { model.moveUp(id); });
        row->addWidget(moveUp, 0, Qt::AlignVCenter);
    } else {
        // The first card keeps the button's room, so the cards line up.
        row->addSpacing(iconSide);
    }
    row->addWidget(change, 0, Qt::AlignVCenter);
    row->addWidget(remove, 0, Qt::AlignVCenter);

    auto* card = new SettingsGroup;
    card->addRow(rowWidget);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(card);
}

} // namespace quorvel
