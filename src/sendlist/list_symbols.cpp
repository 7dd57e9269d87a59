#include "sendlist/list_symbols.h"

#include <QPainter>
#include <QPainterPath>

#include <optional>

namespace quorvel {

namespace {

// A document outline with a folded corner, the base of several symbols.
void addPage(QPainterPath& path, qreal left, qreal top, qreal right, qreal bottom)
{
    const qreal fold = (right - left) * 0.35;
    path.moveTo(right - fold, top);
    path.lineTo(left, top);
    path.lineTo(left, bottom);
    path.lineTo(right, bottom);
    path.lineTo(right, top + fold);
    path.lineTo(right - fold, top);
    path.lineTo(right - fold, top + fold);
    path.lineTo(right, top + fold);
}

void addCorners(QPainterPath& path, qreal inset, qreal arm)
{
    const qreal far = 1 - inset;
    path.moveTo(inset, inset + arm);
    path.lineTo(inset, inset);
    path.lineTo(inset + arm, inset);
    path.moveTo(far - arm, inset);
    path.lineTo(far, inset);
    path.lineTo(far, inset + arm);
    path.moveTo(far, far - arm);
    path.lineTo(far, far);
    path.lineTo(far - arm, far);
    path.moveTo(inset + arm, far);
    path.lineTo(inset, far);
    path.lineTo(inset, far - arm);
}

void addLines(QPainterPath& path, qreal left, qreal right, std::initializer_list<qreal> heights)
{
    for (qreal y : heights) {
        path.moveTo(left, y);
        path.lineTo(right, y);
    }
}

// Strokes in a unit square, y down.
std::optional<QPainterPath> unitPath(QStringView name)
{
    QPainterPath path;
    if (name == u"viewfinder") {
        addCorners(path, 0.1, 0.25);
        path.addEllipse(QPointF(0.5, 0.5), 0.12, 0.12);
    } else if (name == u"text.viewfinder") {
        addCorners(path, 0.1, 0.25);
        addLines(path, 0.32, 0.68, {0.4, 0.6});
    } else if (name == u"record.circle") {
        path.addEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
        path.addEllipse(QPointF(0.5, 0.5), 0.16, 0.16);
    } else if (name == u"doc") {
        addPage(path, 0.2, 0.08, 0.8, 0.92);
    } else if (name == u"arrow.down.doc") {
        addPage(path, 0.2, 0.08, 0.8, 0.92);
        path.moveTo(0.5, 0.38);
        path.lineTo(0.5, 0.76);
        path.moveTo(0.36, 0.62);
        path.lineTo(0.5, 0.76);
        path.lineTo(0.64, 0.62);
    } else if (name == u"doc.on.clipboard") {
        path.addRoundedRect(QRectF(0.18, 0.14, 0.64, 0.78), 0.08, 0.08);
        path.addRoundedRect(QRectF(0.36, 0.06, 0.28, 0.14), 0.04, 0.04);
        addLines(path, 0.32, 0.68, {0.44, 0.6, 0.76});
    } else if (name == u"mic") {
        path.addRoundedRect(QRectF(0.36, 0.08, 0.28, 0.5), 0.14, 0.14);
        path.moveTo(0.22, 0.46);
        path.cubicTo(0.22, 0.84, 0.78, 0.84, 0.78, 0.46);
        path.moveTo(0.5, 0.74);
        path.lineTo(0.5, 0.92);
    } else if (name == u"waveform") {
        const qreal heights[] = {0.2, 0.5, 0.8, 0.45, 0.65, 0.3};
        for (int bar = 0; bar < 6; ++bar) {
            const qreal x = 0.14 + bar * 0.144;
            path.moveTo(x, 0.5 - heights[bar] / 2);
            path.lineTo(x, 0.5 + heights[bar] / 2);
        }
    } else if (name == u"text.cursor") {
        path.moveTo(0.5, 0.12);
        path.lineTo(0.5, 0.88);
        addLines(path, 0.36, 0.64, {0.12, 0.88});
    } else if (name == u"text.quote") {
        addLines(path, 0.14, 0.86, {0.3, 0.5, 0.7});
        path.moveTo(0.14, 0.12);
        path.lineTo(0.14, 0.2);
    } else if (name == u"link") {
        path.addRoundedRect(QRectF(0.08, 0.36, 0.5, 0.28), 0.14, 0.14);
        path.addRoundedRect(QRectF(0.42, 0.36, 0.5, 0.28), 0.14, 0.14);
    } else if (name == u"macwindow") {
        path.addRoundedRect(QRectF(0.08, 0.16, 0.84, 0.68), 0.08, 0.08);
        addLines(path, 0.08, 0.92, {0.34});
    } else if (name == u"display") {
        path.addRoundedRect(QRectF(0.08, 0.14, 0.84, 0.56), 0.06, 0.06);
        path.moveTo(0.5, 0.7);
        path.lineTo(0.5, 0.86);
        addLines(path, 0.32, 0.68, {0.86});
    } else if (name == u"folder") {
        path.moveTo(0.08, 0.24);
        path.lineTo(0.38, 0.24);
        path.lineTo(0.46, 0.34);
        path.lineTo(0.92, 0.34);
        path.lineTo(0.92, 0.8);
        path.lineTo(0.08, 0.8);
        path.closeSubpath();
    } else if (name == u"list.bullet") {
        addLines(path, 0.36, 0.9, {0.24, 0.5, 0.76});
        for (qreal y : {0.24, 0.5, 0.76})
            path.addEllipse(QPointF(0.16, y), 0.04, 0.04);
    } else if (name == u"square.stack") {
        path.addRoundedRect(QRectF(0.14, 0.36, 0.72, 0.54), 0.08, 0.08);
        addLines(path, 0.22, 0.78, {0.24});
        addLines(path, 0.3, 0.7, {0.12});
    } else if (name == u"pencil.tip.crop.circle") {
        path.addEllipse(QPointF(0.5, 0.5), 0.4, 0.4);
        path.moveTo(0.34, 0.66);
        path.lineTo(0.64, 0.36);
    } else if (name == u"arrow.clockwise") {
        path.arcMoveTo(QRectF(0.14, 0.14, 0.72, 0.72), 80);
        path.arcTo(QRectF(0.14, 0.14, 0.72, 0.72), 80, -300);
        path.moveTo(0.5, 0.06);
        path.lineTo(0.62, 0.14);
        path.lineTo(0.52, 0.26);
    } else if (name == u"pencil.tip") {
        path.moveTo(0.22, 0.78);
        path.lineTo(0.3, 0.56);
        path.lineTo(0.7, 0.16);
        path.lineTo(0.84, 0.3);
        path.lineTo(0.44, 0.7);
        path.closeSubpath();
        path.moveTo(0.3, 0.56);
        path.lineTo(0.44, 0.7);
    } else if (name == u"plus.square.on.square") {
        path.addRoundedRect(QRectF(0.3, 0.3, 0.6, 0.6), 0.08, 0.08);
        path.moveTo(0.2, 0.7);
        path.lineTo(0.1, 0.7);
        path.lineTo(0.1, 0.1);
        path.lineTo(0.7, 0.1);
        path.lineTo(0.7, 0.2);
        addLines(path, 0.46, 0.74, {0.6});
        path.moveTo(0.6, 0.46);
        path.lineTo(0.6, 0.74);
    } else if (name == u"bolt") {
        path.moveTo(0.58, 0.06);
        path.lineTo(0.24, 0.56);
        path.lineTo(0.5, 0.56);
        path.lineTo(0.42, 0.94);
        path.lineTo(0.76, 0.44);
        path.lineTo(0.5, 0.44);
        path.closeSubpath();
    } else if (name == u"film") {
        path.addRoundedRect(QRectF(0.12, 0.1, 0.76, 0.8), 0.08, 0.08);
        path.moveTo(0.3, 0.1);
        path.lineTo(0.3, 0.9);
        path.moveTo(0.7, 0.1);
        path.lineTo(0.7, 0.9);
        addLines(path, 0.12, 0.3, {0.3, 0.5, 0.7});
        addLines(path, 0.7, 0.88, {0.3, 0.5, 0.7});
    } else if (name == u"play.fill") {
        path.moveTo(0.28, 0.14);
        path.lineTo(0.84, 0.5);
        path.lineTo(0.28, 0.86);
        path.closeSubpath();
    } else if (name == u"pause.fill") {
        path.addRect(QRectF(0.24, 0.16, 0.16, 0.68));
        path.addRect(QRectF(0.6, 0.16, 0.16, 0.68));
    } else if (name == u"keyboard") {
        path.addRoundedRect(QRectF(0.06, 0.24, 0.88, 0.54), 0.08, 0.08);
        // Two rows of keys as short strokes, and the space bar below them.
        for (const qreal y : {0.38, 0.5})
            for (const qreal x : {0.2, 0.35, 0.5, 0.65, 0.8}) {
                path.moveTo(x - 0.02, y);
                path.lineTo(x + 0.02, y);
            }
        addLines(path, 0.3, 0.7, {0.64});
    } else {
        return std::nullopt;
    }
    return path;
}

} // namespace

bool isListSymbol(QStringView name)
{
    return unitPath(name).has_value();
}

void drawListSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal size, const QColor& color)
{
    const std::optional<QPainterPath> path = unitPath(name);
    if (!path)
        return;
    QTransform toBox;
    toBox.translate(box.center().x() - size / 2, box.center().y() - size / 2);
    toBox.scale(size, size);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, qMax(1.2, 0.09 * size), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The filled variants are named so, as "play.fill".
    painter.setBrush(name.endsWith(u".fill") ? QBrush(color) : QBrush(Qt::NoBrush));
    painter.drawPath(toBox.map(*path));
    painter.restore();
}

} // namespace quorvel
