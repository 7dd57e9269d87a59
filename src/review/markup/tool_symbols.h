#pragma once

#include <QColor>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace quorvel {

// The markup editor's symbols ("arrow.up.right", "rectangle", "highlighter",
// "textformat", "rectangle.fill", "arrow.uturn.backward"), drawn by our own code
// centred in `box` at a side of `size` points; an unknown name draws nothing.
void drawToolSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal size, const QColor& color);

} // namespace quorvel
