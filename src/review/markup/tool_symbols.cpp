#include "review/markup/tool_symbols.h"

#include <QPainter>
#include <QPainterPath>

namespace quorvel {

void drawToolSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal size, const QColor& color)
{
    // Each symbol is drawn in a unit square (y down), then scaled to `size`.
    QPainterPath strokes;
    QPainterPath fills;
    if (name == u"arrow.up.right") {
        strokes.moveTo(0.2, 0.8);
        strokes.lineTo(0.8, 0.2);
        strokes.moveTo(0.38, 0.2);
        strokes.lineTo(0.8, 0.2);
        strokes.lineTo(0.8, 0.62);
    } else if (name == u"rectangle") {
        strokes.addRoundedRect(QRectF(0.1, 0.22, 0.8, 0.56), 0.1, 0.1);
    } else if (name == u"rectangle.fill") {
        fills.addRoundedRect(QRectF(0.1, 0.22, 0.8, 0.56), 0.1, 0.1);
    } else if (name == u"highlighter") {
        strokes.moveTo(0.3, 0.62);
        strokes.lineTo(0.62, 0.18);
        strokes.lineTo(0.82, 0.34);
        strokes.lineTo(0.5, 0.78);
        strokes.closeSubpath();
        fills.addRect(QRectF(0.1, 0.86, 0.8, 0.1));
    } else if (name == u"textformat") {
        strokes.moveTo(0.14, 0.2);
        strokes.lineTo(0.86, 0.2);
        strokes.moveTo(0.5, 0.2);
        strokes.lineTo(0.5, 0.84);
    } else if (name == u"arrow.uturn.backward") {
        strokes.moveTo(0.34, 0.18);
        strokes.lineTo(0.14, 0.38);
        strokes.lineTo(0.34, 0.58);
        strokes.moveTo(0.14, 0.38);
        strokes.lineTo(0.62, 0.38);
        strokes.cubicTo(0.98, 0.38, 0.98, 0.84, 0.62, 0.84);
        strokes.lineTo(0.4, 0.84);
    } else {
        return;
    }
    QTransform toBox;
    toBox.translate(box.center().x() - size / 2, box.center().y() - size / 2);
    toBox.scale(size, size);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 0.11 * size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(toBox.map(strokes));
    painter.fillPath(toBox.map(fills), color);
    painter.restore();
}

} // namespace quorvel
