#pragma once

#include <QColor>
#include <QRectF>
#include <QSizeF>

#include <functional>

class QPainter;

namespace quorvel {

// A badge drawn as a key that has just been pasted: a face in `color` over a darker lip,
// the whole tilted a little counter-clockwise. Every measure is a fraction of `size`.
struct PastedKey {
    qreal size = 0;
    QColor color;

    static constexpr qreal tiltDegrees = -2.2;

    qreal cornerRadius() const { return 0.17 * size; }
    // How far the lip shows below the face; also the padding kept below the content.
    qreal lipDrop() const { return 0.08 * size; }
    QSizeF sizeAround(QSizeF content) const { return {content.width(), content.height() + lipDrop()}; }
    // How far the tilted key reaches past the bounds of its untilted size: Qt clips a
    // widget's painting to its rectangle, so a widget that draws one keeps this much room.
    QSizeF tiltOverhang(QSizeF bounds) const;

    // Draws the lip and the face in `bounds` (the content's size and the lip's padding),
    // then `content` in the face's rectangle, all tilted about the centre. The content
    // draws its text and symbols in Paint.litInk, which the painter's pen is set to.
    void paint(QPainter& painter, const QRectF& bounds,
               const std::function<void(QPainter&, const QRectF& face)>& content) const;
};

} // namespace quorvel
