#pragma once

#include "review/markup/mark.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>

class QPainter;

namespace quorvel {

// Every measure of the marks on a surface, as fractions of its width W, so that a mark
// looks the same relative to the picture on the canvas and in the sent picture.
struct MarkMetrics {
    double unit; // max(0.0045 W, 2)
    double headLength; // max(4.2 unit, 10)
    double whiteShaft; // the white under-stroke of arrows and boxes
    double whiteHead;
    double shaft; // the coloured stroke
    double boxRadius;
    double hideRadius;
    double textSize; // max(0.02 W, 12)
    double platePadding;
    double plateRadius;

    static MarkMetrics forWidth(double width);
};

// How far each side of an arrow head turns from the shaft, in radians (about 147.6°).
inline constexpr double arrowHeadTurn = 2.57610597594363;

// The colours of the marks; the cover of hidden areas is the one that private details get.
QColor markColor();
QColor highlightColor();
QColor hideColor();
QColor underStrokeColor();

// The three corners of an arrow head at `to`, the tip first.
QList<QPointF> arrowHead(QPointF from, QPointF to, double headLength);
// The size of a label's plate for `text` on a surface of width W.
QSizeF textPlateSize(const QString& text, double width);

// Draws the marks in list order (later ones over earlier ones) on a surface of W by H
// whose origin is at the top left, y down.
void drawMarks(QPainter& painter, const QList<Mark>& marks, double width, double height);
// One arrow; the points are in surface units.
void drawArrow(QPainter& painter, QPointF from, QPointF to, double unit);
// Where a label's plate of `plate` size goes on a surface: its top-left corner at `anchor`,
// so that it grows right and down, moved back as far as it takes to keep the whole label on
// the surface (to its left or top edge when it is wider or taller).
QPointF plateOrigin(QPointF anchor, QSizeF plate, QSizeF surface);
// One label anchored at `anchor` on a surface of `surface` size.
void drawTextPlate(QPainter& painter, const QString& text, QPointF anchor, QSizeF surface);

} // namespace quorvel
