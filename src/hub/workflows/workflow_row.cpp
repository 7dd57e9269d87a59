#include "hub/workflows/workflow_row.h"

#include "hub/workflows/hub_symbol_button.h"
#include "model/localized_text.h"
#include "panels/controls/keycap.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/paint.h"
#include "panels/typeface.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace quorvel {
namespace {

constexpr int rowIconSide = 28;
constexpr int shortcutCellWidth = 72;

QString shortcutText(const CustomAction& workflow, const KeyboardLayout& layout)
{
    return workflow.shortcut ? workflow.shortcut->displayText(layout) : QString();
}

} // namespace

// The part of a card that opens the editor: the number, the title and what the workflow
// does. Drawn rather than laid out, so that a long title ends in "…" instead of pushing
// the buttons out of the card.
class WorkflowRow::Face final : public StyledButton {
public:
    Face(QString number, QString title, std::optional<QString> summary)
        : StyledButton(WashButton{6})
        , cap{std::move(number), false, 11}
        , titleText(std::move(title))
        , summaryText(std::move(summary))
    {
        setAccessibleName(titleText);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    }

    const QString& title() const { return titleText; }
    const std::optional<QString>& summary() const { return summaryText; }

    QSize minimumSizeHint() const override { return {1, sizeHint().height()}; }

protected:
    QSizeF labelSize() const override
    {
        const qreal lines =
            QFontMetricsF(titleFont()).height() + (summaryText ? spacing + QFontMetricsF(summaryFont()).height() : 0);
        return {cap.naturalSize().width() + gap + trailing, std::max(lines, cap.naturalSize().height())};
    }

    void paintLabel(QPainter& painter, const QRectF& area, const ButtonLook&) override
    {
        const QSizeF capSize = cap.naturalSize();
        cap.draw(painter, QPointF(area.left(), area.center().y() - capSize.height() / 2), appearanceOf(this));
        const qreal left = area.left() + capSize.width() + gap;
        const qreal width = std::max<qreal>(0, area.right() - trailing - left);
        const QFontMetricsF titleMetrics(titleFont());
        const QFontMetricsF summaryMetrics(summaryFont());
        const qreal height = titleMetrics.height() + (summaryText ? spacing + summaryMetrics.height() : 0);
        qreal top = area.center().y() - height / 2;
        painter.setFont(titleFont());
        painter.setPen(Paint::ink.in(this));
        painter.drawText(QRectF(left, top, width, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(titleText, Qt::ElideRight, width));
        if (!summaryText)
            return;
        top += titleMetrics.height() + spacing;
        painter.setFont(summaryFont());
        painter.setPen(Paint::mutedInk.in(this));
        painter.drawText(QRectF(left, top, width, summaryMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         summaryMetrics.elidedText(*summaryText, Qt::ElideRight, width));
    }

private:
    static constexpr qreal gap = 12;
    static constexpr qreal spacing = 2;
    static constexpr qreal trailing = 8;
    static QFont titleFont() { return systemFont(14); }
    static QFont summaryFont() { return systemFont(12); }

    KeycapFace cap;
    QString titleText;
    std::optional<QString> summaryText;
};

HubSymbolButton* rowIconButton(const QString& symbol, const QString& label, const QString& help)
{
    return new HubSymbolButton(WashButton{7}, symbol, 13, label, help, rowIconSide);
}

StyledButton* WorkflowRow::openButton() const
{
    return open;
}

QString WorkflowRow::title() const
{
    return open->title();
}

std::optional<QString> WorkflowRow::summary() const
{
    return open->summary();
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

    open = new Face(QString::number(number), workflowName, model.summaryLine(workflow));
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
        row->addSpacing(rowIconSide);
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
