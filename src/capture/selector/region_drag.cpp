#include "capture/selector/region_drag.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

QRectF spanned(QPointF a, QPointF b)
{
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::abs(a.x() - b.x()), std::abs(a.y() - b.y())};
}

QRectF RegionDrag::track(QPointF point)
{
    if (moving) {
        const QPointF corner = last + offset;
        const QRectF current = spanned(anchor, corner);
        const QPointF delta = point - last;
        const QPointF lower(screen.left() - current.left(), screen.top() - current.top());
        const QPointF upper(screen.right() - current.right(), screen.bottom() - current.bottom());
        const QPointF d(std::min(upper.x(), std::max(delta.x(), lower.x())),
                        std::min(upper.y(), std::max(delta.y(), lower.y())));
        anchor += d;
        offset = corner + d - point;
    }
    last = point;
    const QRectF selection = spanned(anchor, point + offset) & screen;
    if (selection.isEmpty())
        return {};
    // Whole points: the near edges round down, the far edges up.
    const qreal left = std::floor(selection.left());
    const qreal top = std::floor(selection.top());
    return {left, top, std::ceil(selection.right()) - left, std::ceil(selection.bottom()) - top};
}

} // namespace quorvel
