#include "panels/dropdown/dropdown_geometry.h"

#include <algorithm>

namespace quorvel {

namespace {

constexpr qreal gapToControl = 4;
constexpr qreal dropdownScreenMargin = 8;
constexpr qreal shortestList = 60;

qreal bottomOf(const QRectF& rect)
{
    return rect.y();
}
qreal topOf(const QRectF& rect)
{
    return rect.y() + rect.height();
}

} // namespace

qreal dropdownRowHeight(const DropdownRow& row)
{
    using namespace dropdownMeasure;
    return rowHeight + (row.dividerBefore ? 2 * dividerSpace + 1 : 0);
}

qreal dropdownListHeight(const QList<DropdownRow>& rows)
{
    qreal height = 2 * dropdownMeasure::padding;
    for (const DropdownRow& row : rows)
        height += dropdownRowHeight(row);
    return height;
}

QRectF dropdownListFrame(const QRectF& anchor, qreal width, qreal height, const QRectF& visibleFrame)
{
    const qreal roomBelow = bottomOf(anchor) - gapToControl - (bottomOf(visibleFrame) + dropdownScreenMargin);
    const qreal roomAbove = (topOf(visibleFrame) - dropdownScreenMargin) - (topOf(anchor) + gapToControl);

    bool below = true;
    if (height <= roomBelow) {
        below = true;
    } else if (height <= roomAbove) {
        below = false;
    } else {
        below = roomBelow >= roomAbove;
        height = std::max(below ? roomBelow : roomAbove, shortestList);
    }
    const qreal y = below ? bottomOf(anchor) - gapToControl - height : topOf(anchor) + gapToControl;

    width = std::min(std::max(width, anchor.width()), visibleFrame.width() - 2 * dropdownScreenMargin);
    qreal x = std::min(anchor.x(), visibleFrame.x() + visibleFrame.width() - dropdownScreenMargin - width);
    x = std::max(x, visibleFrame.x() + dropdownScreenMargin);
    return QRectF(x, y, width, height);
}

} // namespace quorvel
