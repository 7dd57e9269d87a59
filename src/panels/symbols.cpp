#include "panels/symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <array>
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
    } else if (name == u"plus") {
        path.moveTo(0.50, 0.16);
        path.lineTo(0.50, 0.84);
        path.moveTo(0.16, 0.50);
        path.lineTo(0.84, 0.50);
    } else if (name == u"arrow.up") {
        path.moveTo(0.50, 0.88);
        path.lineTo(0.50, 0.14);
        path.moveTo(0.20, 0.42);
        path.lineTo(0.50, 0.12);
        path.lineTo(0.80, 0.42);
    } else if (name == u"viewfinder") {
        for (const auto& [x, y, dx, dy] : {std::array{0.1, 0.1, 1.0, 1.0}, std::array{0.9, 0.1, -1.0, 1.0},
                                           std::array{0.1, 0.9, 1.0, -1.0}, std::array{0.9, 0.9, -1.0, -1.0}}) {
            path.moveTo(x, y + dy * 0.24);
            path.lineTo(x, y);
            path.lineTo(x + dx * 0.24, y);
        }
    } else if (name == u"record.circle") {
        path.addEllipse(QPointF(0.5, 0.5), 0.40, 0.40);
        path.addEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
    } else if (name == u"text.cursor") {
        path.moveTo(0.32, 0.10);
        path.quadTo(0.50, 0.10, 0.50, 0.24);
        path.quadTo(0.50, 0.10, 0.68, 0.10);
        path.moveTo(0.50, 0.24);
        path.lineTo(0.50, 0.76);
        path.moveTo(0.32, 0.90);
        path.quadTo(0.50, 0.90, 0.50, 0.76);
        path.quadTo(0.50, 0.90, 0.68, 0.90);
    } else if (name == u"link") {
        QTransform tilt;
        tilt.translate(0.5, 0.5);
        tilt.rotate(-45);
        tilt.translate(-0.5, -0.5);
        QPainterPath links;
        links.addRoundedRect(QRectF(0.08, 0.36, 0.46, 0.28), 0.14, 0.14);
        links.addRoundedRect(QRectF(0.46, 0.36, 0.46, 0.28), 0.14, 0.14);
        path = tilt.map(links);
    } else if (name == u"doc") {
        path.moveTo(0.62, 0.08);
        path.lineTo(0.22, 0.08);
        path.lineTo(0.22, 0.92);
        path.lineTo(0.78, 0.92);
        path.lineTo(0.78, 0.24);
        path.closeSubpath();
        path.moveTo(0.62, 0.08);
        path.lineTo(0.62, 0.24);
        path.lineTo(0.78, 0.24);
    } else if (name == u"terminal") {
        path.addRoundedRect(QRectF(0.08, 0.16, 0.84, 0.68), 0.10, 0.10);
        path.moveTo(0.24, 0.36);
        path.lineTo(0.40, 0.50);
        path.lineTo(0.24, 0.64);
        path.moveTo(0.48, 0.66);
        path.lineTo(0.70, 0.66);
    } else if (name == u"sparkles") {
        // Three four-pointed stars of different sizes.
        for (const auto& [x, y, r] : {std::array{0.40, 0.56, 0.32}, std::array{0.78, 0.22, 0.14},
                                      std::array{0.80, 0.80, 0.10}}) {
            path.moveTo(x, y - r);
            path.quadTo(x, y, x + r, y);
            path.quadTo(x, y, x, y + r);
            path.quadTo(x, y, x - r, y);
            path.quadTo(x, y, x, y - r);
        }
    } else if (name == u"slider.horizontal.3") {
        for (const auto& [y, knob] : {std::array{0.22, 0.66}, std::array{0.50, 0.34}, std::array{0.78, 0.58}}) {
            path.moveTo(0.08, y);
            path.lineTo(0.92, y);
            path.addEllipse(QPointF(knob, y), 0.08, 0.08);
        }
    } else if (name == u"arrow.right") {
        path.moveTo(0.12, 0.50);
        path.lineTo(0.86, 0.50);
        path.moveTo(0.58, 0.20);
        path.lineTo(0.88, 0.50);
        path.lineTo(0.58, 0.80);
    } else if (name == u"arrow.clockwise") {
        path.arcMoveTo(QRectF(0.14, 0.14, 0.72, 0.72), 80);
        path.arcTo(QRectF(0.14, 0.14, 0.72, 0.72), 80, -330);
        path.moveTo(0.52, 0.02);
        path.lineTo(0.62, 0.15);
        path.lineTo(0.48, 0.26);
    } else if (name == u"mic") {
        path.addRoundedRect(QRectF(0.36, 0.06, 0.28, 0.52), 0.14, 0.14);
        path.moveTo(0.22, 0.44);
        path.cubicTo(0.22, 0.80, 0.78, 0.80, 0.78, 0.44);
        path.moveTo(0.50, 0.72);
        path.lineTo(0.50, 0.92);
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
