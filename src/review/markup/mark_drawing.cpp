#include "review/markup/mark_drawing.h"

#include "capture/text/covering.h"
#include "panels/typeface.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

QFont plateFont(double textSize)
{
    return systemFont(textSize, QFont::DemiBold);
}

QRectF spanned(QPointF a, QPointF b)
{
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

} // namespace

MarkMetrics MarkMetrics::forWidth(double width)
{
    const double unit = std::max(0.0045 * width, 2.0);
    const double textSize = std::max(0.02 * width, 12.0);
    return MarkMetrics{unit,
                       std::max(4.2 * unit, 10.0),
                       2.2 * unit,
                       1.2 * unit,
                       unit,
                       unit,
                       0.6 * unit,
                       textSize,
                       0.45 * textSize,
                       0.35 * textSize};
}

QColor markColor()
{
    static const QColor color = QColor::fromRgbF(0.78f, 0.28f, 0.12f, 1.0f);
    return color;
}

QColor highlightColor()
{
    static const QColor color = QColor::fromRgbF(1.0f, 0.85f, 0.29f, 0.42f);
    return color;
}

QColor hideColor()
{
    static const QColor color = hideMarkColor();
    return color;
}

QColor underStrokeColor()
{
    return QColor::fromRgbF(1, 1, 1, 0.9f);
}

QList<QPointF> arrowHead(QPointF from, QPointF to, double headLength)
{
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const auto side = [&](double turn) {
        return to + headLength * QPointF(std::cos(angle + turn), std::sin(angle + turn));
    };
    return {to, side(arrowHeadTurn), side(-arrowHeadTurn)};
}

QSizeF textPlateSize(const QString& text, double width)
{
    const MarkMetrics metrics = MarkMetrics::forWidth(width);
    const QFontMetricsF measure(plateFont(metrics.textSize));
    return {measure.horizontalAdvance(text) + 2.0 * metrics.platePadding,
            measure.height() + 1.2 * metrics.platePadding};
}

void drawArrow(QPainter& painter, QPointF from, QPointF to, double unit)
{
    const double headLength = std::max(4.2 * unit, 10.0);
    const double angle = std::atan2(to.y() - from.y(), to.x() - from.x());
    const QPointF shaftEnd = to - 0.6 * headLength * QPointF(std::cos(angle), std::sin(angle));
    QPainterPath shaft(from);
    shaft.lineTo(shaftEnd);
    QPainterPath head;
    head.addPolygon(QPolygonF(arrowHead(from, to, headLength)));
    head.closeSubpath();

    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(underStrokeColor(), 2.2 * unit, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(shaft);
    painter.setPen(QPen(underStrokeColor(), 1.2 * unit, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
    painter.drawPath(head);
    painter.setPen(QPen(markColor(), unit, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(shaft);
    painter.fillPath(head, markColor());
    painter.restore();
}

QPointF plateOrigin(QPointF anchor, QSizeF plate, QSizeF surface)
{
    return {std::max(0.0, std::min(anchor.x(), surface.width() - plate.width())),
            std::max(0.0, std::min(anchor.y(), surface.height() - plate.height()))};
}

void drawTextPlate(QPainter& painter, const QString& text, QPointF anchor, QSizeF surface)
{
    const MarkMetrics metrics = MarkMetrics::forWidth(surface.width());
    const QFont font = plateFont(metrics.textSize);
    const QFontMetricsF measure(font);
    const double padding = metrics.platePadding;
    const QSizeF size = textPlateSize(text, surface.width());
    const QRectF plate(plateOrigin(anchor, size, surface), size);

    painter.save();
    QPainterPath shape;
    shape.addRoundedRect(plate, metrics.plateRadius, metrics.plateRadius);
    painter.fillPath(shape, markColor());
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(plate.topLeft() + QPointF(padding, 0.6 * padding + measure.ascent()), text);
    painter.restore();
}

void drawMarks(QPainter& painter, const QList<Mark>& marks, double width, double height)
{
    const MarkMetrics metrics = MarkMetrics::forWidth(width);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Mark& mark : marks) {
        const QPointF f(mark.from.x() * width, mark.from.y() * height);
        const QPointF g(mark.to.x() * width, mark.to.y() * height);
        const QRectF area = spanned(f, g);
        switch (mark.kind) {
        case Mark::Kind::arrow:
            drawArrow(painter, f, g, metrics.unit);
            break;
        case Mark::Kind::box: {
            QPainterPath outline;
            outline.addRoundedRect(area, metrics.boxRadius, metrics.boxRadius);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(underStrokeColor(), metrics.whiteShaft));
            painter.drawPath(outline);
            painter.setPen(QPen(markColor(), metrics.shaft));
            painter.drawPath(outline);
            break;
        }
        case Mark::Kind::highlight:
            painter.fillRect(area, highlightColor());
            break;
        case Mark::Kind::text:
            drawTextPlate(painter, mark.text.isEmpty() ? QStringLiteral(" ") : mark.text, f, QSizeF(width, height));
            break;
        case Mark::Kind::hide: {
            QPainterPath cover;
            cover.addRoundedRect(area, metrics.hideRadius, metrics.hideRadius);
            painter.fillPath(cover, hideColor());
            break;
        }
        }
    }
    painter.restore();
}

} // namespace quorvel
