#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

namespace quorvel {

// The rounded shapes every control is drawn with.
void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color);
// A border of `width` drawn inside the rounded rectangle's edge.
void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, qreal width, const QColor& color);

} // namespace quorvel
