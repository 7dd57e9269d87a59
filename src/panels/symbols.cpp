#include "panels/symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace quorvel {

namespace {

// Each symbol is a set of strokes in a unit square (y down), scaled to the point size.
std::optional<QPainterPath> unitPath(QStringView name)
{
    QPainterPath path;
    if (name == u"checkmark") {
        path.moveTo(0.10, 0.55);
        path.lineTo(0.38, 0.84);
        path.lineTo(0.90, 0.16);
    } else if (name == u"chevron.down") {
        path.moveTo(0.14, 0.34);
        path.lineTo(0.50, 0.68);
        path.lineTo(0.86, 0.34);
    } else if (name == u"xmark") {
        path.moveTo(0.22, 0.22);
        path.lineTo(0.78, 0.78);
        path.moveTo(0.78, 0.22);
        path.lineTo(0.22, 0.78);
    } else {
        return std::nullopt;
    }
    return path;
}

// Heavier weights draw thicker strokes, as the glyphs of a font do.
qreal strokeShare(QFont::Weight weight)
{
    if (weight >= QFont::Bold)
        return 0.15;
    if (weight >= QFont::DemiBold)
        return 0.13;
    if (weight >= QFont::Medium)
        return 0.11;
    return 0.09;
}

} // namespace

bool isKnownSymbol(QStringView name)
{
    return unitPath(name).has_value();
}

void drawSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal pointSize, QFont::Weight weight,
                const QColor& color)
{
    const std::optional<QPainterPath> path = unitPath(name);
    if (!path)
        return;
    QTransform toBox;
    toBox.translate(box.center().x() - pointSize / 2, box.center().y() - pointSize / 2);
    toBox.scale(pointSize, pointSize);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, strokeShare(weight) * pointSize, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(toBox.map(*path));
    painter.restore();
}

} // namespace quorvel
