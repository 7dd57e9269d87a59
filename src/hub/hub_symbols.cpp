#include "hub/hub_symbols.h"

#include "panels/paint.h"
#include "sendlist/list_symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <optional>

namespace quorvel {

namespace {

// Strokes in a unit square, y down.
std::optional<QPainterPath> unitPath(QStringView name)
{
    QPainterPath path;
    if (name == u"square.grid.2x2") {
        for (const qreal x : {0.1, 0.56})
            for (const qreal y : {0.1, 0.56})
                path.addRoundedRect(QRectF(x, y, 0.34, 0.34), 0.07, 0.07);
    } else if (name == u"bolt") {
        path.moveTo(0.58, 0.06);
        path.lineTo(0.22, 0.56);
        path.lineTo(0.48, 0.56);
        path.lineTo(0.40, 0.94);
        path.lineTo(0.78, 0.42);
        path.lineTo(0.52, 0.42);
        path.closeSubpath();
    } else if (name == u"square.on.square") {
        path.addRoundedRect(QRectF(0.1, 0.32, 0.58, 0.58), 0.08, 0.08);
        path.moveTo(0.32, 0.22);
        path.lineTo(0.32, 0.1);
        path.lineTo(0.9, 0.1);
        path.lineTo(0.9, 0.68);
        path.lineTo(0.78, 0.68);
    } else if (name == u"textformat") {
        path.moveTo(0.06, 0.82);
        path.lineTo(0.3, 0.2);
        path.lineTo(0.54, 0.82);
        path.moveTo(0.15, 0.6);
        path.lineTo(0.45, 0.6);
        path.addEllipse(QPointF(0.76, 0.68), 0.14, 0.14);
        path.moveTo(0.9, 0.5);
        path.lineTo(0.9, 0.82);
    } else if (name == u"gearshape") {
        path.addEllipse(QPointF(0.5, 0.5), 0.14, 0.14);
        constexpr int teeth = 8;
        for (int i = 0; i <= teeth * 2; ++i) {
            const qreal angle = M_PI * i / teeth;
            const qreal radius = i % 2 == 0 ? 0.42 : 0.32;
            const QPointF point(0.5 + radius * std::cos(angle), 0.5 + radius * std::sin(angle));
            if (i == 0)
                path.moveTo(point);
            else
                path.lineTo(point);
        }
    } else if (name == u"lock") {
        path.addRoundedRect(QRectF(0.18, 0.44, 0.64, 0.48), 0.08, 0.08);
        path.moveTo(0.32, 0.44);
        path.lineTo(0.32, 0.3);
        path.arcTo(QRectF(0.32, 0.1, 0.36, 0.4), 180, -180);
        path.lineTo(0.68, 0.44);
    } else if (name == u"questionmark.circle") {
        path.addEllipse(QPointF(0.5, 0.5), 0.42, 0.42);
        path.arcMoveTo(QRectF(0.36, 0.24, 0.28, 0.26), 160);
        path.arcTo(QRectF(0.36, 0.24, 0.28, 0.26), 160, -250);
        path.lineTo(0.5, 0.6);
        path.moveTo(0.5, 0.72);
        path.lineTo(0.5, 0.73);
    } else if (name == u"trash") {
        path.moveTo(0.12, 0.22);
        path.lineTo(0.88, 0.22);
        path.moveTo(0.38, 0.22);
        path.lineTo(0.4, 0.08);
        path.lineTo(0.6, 0.08);
        path.lineTo(0.62, 0.22);
        path.moveTo(0.2, 0.22);
        path.lineTo(0.26, 0.92);
        path.lineTo(0.74, 0.92);
        path.lineTo(0.8, 0.22);
        path.moveTo(0.42, 0.36);
        path.lineTo(0.43, 0.78);
        path.moveTo(0.58, 0.36);
        path.lineTo(0.57, 0.78);
    } else {
        return std::nullopt;
    }
    return path;
}

void drawWarningTriangle(QPainter& painter, const QTransform& toBox, qreal size, const QColor& color)
{
    QPainterPath triangle;
    triangle.moveTo(0.5, 0.06);
    triangle.lineTo(0.96, 0.9);
    triangle.lineTo(0.04, 0.9);
    triangle.closeSubpath();
    painter.setPen(QPen(color, 0.06 * size, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(color);
    painter.drawPath(toBox.map(triangle));
    // A dark mark reads on the amber of a warning in both looks.
    painter.setPen(QPen(Paint::setupInk.value(), 0.11 * size, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(toBox.map(QPointF(0.5, 0.38)), toBox.map(QPointF(0.5, 0.6)));
    painter.drawPoint(toBox.map(QPointF(0.5, 0.76)));
}

} // namespace

void drawHubSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal size, const QColor& color)
{
    QTransform toBox;
    toBox.translate(box.center().x() - size / 2, box.center().y() - size / 2);
    toBox.scale(size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (name == u"exclamationmark.triangle.fill") {
        drawWarningTriangle(painter, toBox, size, color);
    } else if (const std::optional<QPainterPath> path = unitPath(name)) {
        painter.setPen(QPen(color, qMax(1.2, 0.09 * size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(toBox.map(*path));
    } else {
        drawListSymbol(painter, name, box, size, color);
    }
    painter.restore();
}

} // namespace quorvel
