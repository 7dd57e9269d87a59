#include "panels/flow_row.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quorvel {

FlowRow::Arrangement FlowRow::arrange(const QList<QSizeF>& sizes, std::optional<qreal> widthLimit) const
{
    Arrangement result;
    qreal x = 0;
    qreal y = 0;
    qreal rowHeight = 0;
    qsizetype rowStart = 0;
    const auto endRow = [&](qsizetype rowEnd) {
        if (!centredInRow)
            return;
        for (qsizetype index = rowStart; index < rowEnd; ++index)
            result.offsets[index].ry() += (rowHeight - sizes[index].height()) / 2;
    };
    for (qsizetype index = 0; index < sizes.size(); ++index) {
        const QSizeF size = sizes[index];
        if (x > 0 && widthLimit && x + size.width() > *widthLimit) {
            endRow(index);
            x = 0;
            y += rowHeight + lineSpacing.value_or(spacing);
            rowHeight = 0;
            rowStart = index;
        }
        result.offsets.append(QPointF(x, y));
        rowHeight = std::max(rowHeight, size.height());
        x += size.width() + spacing;
        // Measured per item: with no items the width stays 0, never minus the spacing.
        result.width = std::max(result.width, x - spacing);
    }
    endRow(sizes.size());
    result.height = sizes.isEmpty() ? 0 : y + rowHeight;
    return result;
}

QSizeF FlowRow::sizeThatFits(const QList<QSizeF>& sizes, std::optional<qreal> proposedWidth) const
{
    const Arrangement arrangement = arrange(sizes, proposedWidth);
    return {arrangement.width, arrangement.height};
}

QList<QRectF> FlowRow::place(const QList<QSizeF>& sizes, const QRectF& bounds) const
{
    const Arrangement arrangement = arrange(sizes, bounds.width());
    QList<QRectF> frames;
    for (qsizetype index = 0; index < sizes.size(); ++index)
        frames.append(QRectF(bounds.topLeft() + arrangement.offsets[index], sizes[index]));
    return frames;
}

FlowRowLayout::FlowRowLayout(FlowRow flow, QWidget* parent)
    : QLayout(parent)
    , flow(flow)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowRowLayout::~FlowRowLayout()
{
    qDeleteAll(items);
}

void FlowRowLayout::addItem(QLayoutItem* item)
{
    items.append(item);
    invalidate();
}

QLayoutItem* FlowRowLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem* item = items.takeAt(index);
    invalidate();
    return item;
}

QList<QLayoutItem*> FlowRowLayout::shownItems() const
{
    QList<QLayoutItem*> shown;
    std::copy_if(items.begin(), items.end(), std::back_inserter(shown),
                 [](const QLayoutItem* item) { return !item->isEmpty(); });
    return shown;
}

QList<QSizeF> FlowRowLayout::itemSizes() const
{
    QList<QSizeF> sizes;
    for (const QLayoutItem* item : shownItems())
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

QSize FlowRowLayout::sizeHint() const
{
    return flow.sizeThatFits(itemSizes(), std::nullopt).toSize();
}

QSize FlowRowLayout::minimumSize() const
{
    // The widest item, since nothing is ever shrunk below its own width.
    qreal widest = 0;
    for (const QSizeF size : itemSizes())
        widest = std::max(widest, size.width());
    return {int(std::ceil(widest)), heightForWidth(int(std::ceil(widest)))};
}

int FlowRowLayout::heightForWidth(int width) const
{
    return int(std::ceil(flow.sizeThatFits(itemSizes(), qreal(width)).height()));
}

void FlowRowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> shown = shownItems();
    const QList<QRectF> frames = flow.place(itemSizes(), QRectF(rect));
    for (qsizetype index = 0; index < shown.size(); ++index)
        shown[index]->setGeometry(frames[index].toRect());
}

} // namespace quorvel
