#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace quorvel {

// The small line symbols that the views name ("checkmark", "chevron.down", "xmark"),
// drawn by our own code at the size and weight of a font of `pointSize`.
bool isKnownSymbol(QStringView name);

// Draws the symbol centred in `box`; an unknown name draws nothing.
void drawSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal pointSize, QFont::Weight weight,
                const QColor& color);

} // namespace quorvel
