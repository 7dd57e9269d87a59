#include "panels/dropdown/dropdown_list_view.h"

#include "panels/agent_icon.h"
#include "panels/controls/quiet_scroll_bar.h"
#include "panels/dropdown/dropdown_geometry.h"
#include "panels/paint.h"
#include "panels/points.h"
#include "panels/rounded.h"
#include "panels/symbols.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

namespace {

using dropdownMeasure::dividerSpace;
using dropdownMeasure::rowHeight;
constexpr qreal listPadding = dropdownMeasure::padding;
constexpr qreal dividerInset = 10;
constexpr qreal labelInset = 10;
constexpr qreal rowSpacing = 8;
constexpr qreal checkColumn = 14;
constexpr qreal iconColumnWidth = 16;
constexpr qreal listRadius = 10;
constexpr qreal highlightRadius = 8;

QFont titleFont()
{
    return systemFont(13, QFont::Medium);
}

bool anyIconOrSymbol(const QList<DropdownRow>& rows)
{
    return std::any_of(rows.cbegin(), rows.cend(),
                       [](const DropdownRow& row) { return row.hasIcon() || row.hasSymbol(); });
}

} // namespace

DropdownRowButton::DropdownRowButton(DropdownModel& model, int index, bool iconColumn, QWidget* parent)
    : QAbstractButton(parent)
    , model(&model)
    , row(index)
    , iconColumn(iconColumn)
{
    offerTraits();
    const DropdownRow& data = model.rows().at(index);
    setText(data.title);
    setEnabled(data.isEnabled);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&model, &DropdownModel::highlightChanged, this, qOverload<>(&QWidget::update));
}

qreal DropdownRowButton::naturalWidth(const DropdownRow& row, bool iconColumn)
{
    const qreal icon = iconColumn ? iconColumnWidth + rowSpacing : 0;
    const qreal title = std::ceil(QFontMetricsF(titleFont()).horizontalAdvance(row.title));
    // The flexible space after the title still keeps its spacing.
    return labelInset + checkColumn + rowSpacing + icon + title + rowSpacing + labelInset;
}

QSize DropdownRowButton::sizeHint() const
{
    const DropdownRow& data = model->rows().at(row);
    return wholePoints({naturalWidth(data, iconColumn), dropdownRowHeight(data)});
}

bool DropdownRowButton::isAccessiblySelected() const
{
    return model && model->selected() == row;
}

qreal DropdownRowButton::dividerHeight() const
{
    return model ? dropdownRowHeight(model->rows().at(row)) - rowHeight : 0;
}

bool DropdownRowButton::hitButton(const QPoint& position) const
{
    return rect().contains(position) && position.y() >= dividerHeight();
}

void DropdownRowButton::highlightUnder(QPointF position)
{
    if (model && position.y() >= dividerHeight())
        model->highlightRow(row);
}

void DropdownRowButton::enterEvent(QEnterEvent* event)
{
    highlightUnder(event->position());
    QAbstractButton::enterEvent(event);
}

void DropdownRowButton::mouseMoveEvent(QMouseEvent* event)
{
    highlightUnder(event->position());
    QAbstractButton::mouseMoveEvent(event);
}

void DropdownRowButton::paintEvent(QPaintEvent*)
{
    if (!model)
        return;
    const DropdownRow& data = model->rows().at(row);
    QPainter painter(this);

    const qreal divider = dividerHeight();
    if (divider > 0)
        painter.fillRect(QRectF(dividerInset, dividerSpace, width() - 2 * dividerInset, 1), Paint::line.in(this));

    const QRectF area(0, divider, width(), rowHeight);
    if (model->highlight() == row)
        fillRounded(painter, area, highlightRadius, Paint::highlight.in(this));

    const QColor ink = (data.isEnabled ? Paint::ink : Paint::mutedInk).in(this);
    qreal x = labelInset;
    if (model->selected() == row)
        drawSymbol(painter, u"checkmark", QRectF(x, area.y(), checkColumn, rowHeight), 11, QFont::DemiBold, ink);
    x += checkColumn + rowSpacing;

    if (iconColumn) {
        const QRectF column(x, area.center().y() - iconColumnWidth / 2, iconColumnWidth, iconColumnWidth);
        if (data.hasIcon())
            AgentIcon::draw(painter, data.icon, column);
        else if (data.hasSymbol())
            drawSymbol(painter, data.symbol, column, 13, QFont::Normal, ink);
        x += iconColumnWidth + rowSpacing;
    }

    const QFont font = titleFont();
    const QRectF titleArea(x, area.y(), std::max<qreal>(width() - labelInset - x, 0), rowHeight);
    const QString shown = QFontMetricsF(font).elidedText(data.title, Qt::ElideRight, titleArea.width());
    painter.setFont(font);
    painter.setPen(ink);
    painter.drawText(titleArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

DropdownListView::DropdownListView(DropdownModel& model, QSizeF size, bool scrolls, std::function<void(int)> onPick,
                                   QWidget* parent)
    : QWidget(parent)
    , model(&model)
    , size(size)
{
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(listPadding, listPadding, listPadding, listPadding);
    column->setSpacing(0);
    const bool iconColumn = anyIconOrSymbol(model.rows());
    for (int index = 0; index < model.rows().size(); ++index) {
        auto* row = new DropdownRowButton(model, index, iconColumn, content);
        connect(row, &QAbstractButton::clicked, this, [onPick, index] { onPick(index); });
        column->addWidget(row);
        rows.append(row);
    }
    column->addStretch();

    auto* frame = new QVBoxLayout(this);
    if (scrolls) {
        // Inside the border, so that rows scrolling by never cover it.
        frame->setContentsMargins(1, 1, 1, 1);
        scroller = new QScrollArea;
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setWidgetResizable(true);
        scroller->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroller->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        scroller->viewport()->setAutoFillBackground(false);
        scroller->setWidget(content);
        content->setAutoFillBackground(false); // the scroll area turns it on; the card shows through
        frame->addWidget(scroller);
        connect(&model, &DropdownModel::highlightChanged, this, [this] { scrollHighlightIntoView(false); });
    } else {
        frame->setContentsMargins(0, 0, 0, 0);
        frame->addWidget(content);
    }
}

qreal DropdownListView::naturalWidth(const QList<DropdownRow>& rows)
{
    const bool iconColumn = anyIconOrSymbol(rows);
    qreal widest = 0;
    for (const DropdownRow& row : rows)
        widest = std::max(widest, DropdownRowButton::naturalWidth(row, iconColumn));
    return std::ceil(widest + 2 * listPadding);
}

QSize DropdownListView::sizeHint() const
{
    return wholePoints(size);
}

DropdownRowButton* DropdownListView::rowButton(int index) const
{
    return index >= 0 && index < rows.size() ? rows.at(index) : nullptr;
}

void DropdownListView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    fillRounded(painter, rect(), listRadius, Paint::surface.in(this));
    strokeInside(painter, rect(), listRadius, 1, Paint::line.in(this));
}

void DropdownListView::mousePressEvent(QMouseEvent* event)
{
    // The list stays where it opened: a press on its card does not move its panel.
    event->accept();
}

void DropdownListView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (scroller)
        useQuietScrollBar(*scroller);
    scrollHighlightIntoView(true);
}

void DropdownListView::scrollHighlightIntoView(bool centred)
{
    if (!scroller || !model || !model->highlight())
        return;
    DropdownRowButton* row = rowButton(*model->highlight());
    if (!row)
        return;
    scroller->widget()->adjustSize();
    if (centred) {
        const int middle = row->geometry().center().y() - scroller->viewport()->height() / 2;
        scroller->verticalScrollBar()->setValue(middle);
    } else {
        scroller->ensureWidgetVisible(row, 0, 0);
    }
}

} // namespace quorvel
