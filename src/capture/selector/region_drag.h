#pragma once

#include <QPointF>
#include <QRectF>

namespace quorvel {

// A drag of the area selector, in global points (origin bottom left, y up). The selection
// never leaves the screen where the drag began.
struct RegionDrag {
    QPointF anchor; // the fixed corner (press point, shifted while moving)
    QPointF offset; // added to the pointer to get the moving corner
    QPointF last; // the previous pointer position
    bool moving = false; // Space is held: the whole rectangle follows the pointer
    QRectF screen;

    // The selection for a new pointer position: whole points, clipped to the screen; the
    // zero rectangle when nothing of it is on the screen.
    QRectF track(QPointF point);
};

// The rectangle spanned by two corners.
QRectF spanned(QPointF a, QPointF b);

} // namespace quorvel
