#include "panels/word_flow.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace quorvel {

namespace {

struct LineMetrics {
    qreal width = 0;
    qreal height = 0;
};

LineMetrics measureLine(const QList<int>& line, const QList<QSizeF>& sizes, qreal spacing)
{
    LineMetrics metrics;
    for (const int index : line) {
        metrics.width += sizes[index].width();
        metrics.height = std::max(metrics.height, sizes[index].height());
    }
    if (!line.isEmpty())
        metrics.width += spacing * qreal(line.size() - 1);
    return metrics;
}

} // namespace

QList<QList<int>> WordFlow::lines(const QList<QSizeF>& sizes, qreal width) const
{
    QList<QList<int>> result{{}};
    qreal x = 0;
    for (int index = 0; index < sizes.size(); ++index) {
        const qreal childWidth = sizes[index].width();
        if (width < x + childWidth && !result.last().isEmpty()) {
            result.append(QList<int>());
            x = 0;
        }
        result.last().append(index);
        x += childWidth + spacing;
    }
    return result;
}

QSizeF WordFlow::measure(const QList<QSizeF>& sizes, std::optional<qreal> proposedWidth) const
{
    const auto broken = lines(sizes, proposedWidth.value_or(unboundedWidth));
    qreal height = 0;
    qreal widest = 0;
    for (const auto& line : broken) {
        const LineMetrics metrics = measureLine(line, sizes, spacing);
        height += metrics.height;
        widest = std::max(widest, metrics.width);
    }
    height += lineSpacing * qreal(broken.size() - 1);
    return {proposedWidth.value_or(widest), height};
}

QList<QRectF> WordFlow::place(const QList<QSizeF>& sizes, const QRectF& bounds) const
{
    QList<QRectF> frames(sizes.size());
    qreal y = bounds.top();
    for (const auto& line : lines(sizes, bounds.width())) {
        const qreal lineHeight = measureLine(line, sizes, spacing).height;
        qreal x = bounds.left();
        for (const int index : line) {
            const QSizeF size = sizes[index];
            frames[index] = QRectF(QPointF(x, y + (lineHeight - size.height()) / 2), size);
            x += size.width() + spacing;
        }
        y += lineHeight + lineSpacing;
    }
    return frames;
}

WordFlowLayout::WordFlowLayout(WordFlow flow, QWidget* parent)
    : QLayout(parent)
    , flow(flow)
{
    setContentsMargins(0, 0, 0, 0);
}

WordFlowLayout::~WordFlowLayout()
{
    qDeleteAll(items);
}

void WordFlowLayout::addItem(QLayoutItem* item)
{
    items.append(item);
    invalidate();
}

QLayoutItem* WordFlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    QLayoutItem* item = items.takeAt(index);
    invalidate();
    return item;
}

QList<QLayoutItem*> WordFlowLayout::shownItems() const
{
    QList<QLayoutItem*> shown;
    std::copy_if(items.begin(), items.end(), std::back_inserter(shown),
                 [](const QLayoutItem* item) { return !item->isEmpty(); });
    return shown;
}

QList<QSizeF> WordFlowLayout::itemSizes() const
{
    QList<QSizeF> sizes;
    for (const QLayoutItem* item : shownItems())
        sizes.append(QSizeF(item->sizeHint()));
    return sizes;
}

QSize WordFlowLayout::sizeHint() const
{
    return flow.measure(itemSizes(), std::nullopt).toSize();
}

QSize WordFlowLayout::minimumSize() const
{
    // The widest child, since nothing is ever shrunk below its own width.
    qreal widest = 0;
    for (const QSizeF size : itemSizes())
        widest = std::max(widest, size.width());
    return {int(std::ceil(widest)), heightForWidth(int(std::ceil(widest)))};
}

int WordFlowLayout::heightForWidth(int width) const
{
    return int(std::ceil(flow.measure(itemSizes(), qreal(width)).height()));
}

void WordFlowLayout::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    const QList<QLayoutItem*> shown = shownItems();
    const QList<QRectF> frames = flow.place(itemSizes(), QRectF(rect));
    for (int index = 0; index < shown.size(); ++index)
        shown[index]->setGeometry(frames[index].toRect());
}

} // namespace quorvel
