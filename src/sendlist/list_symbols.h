#pragma once

#include <QColor>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace quorvel {

// The line symbols of the Send list's rows and destinations, by the names the actions and
// stops give ("viewfinder", "mic", "folder", …), drawn by our own code in a square of
// `size` points centred in `box`. An unknown name draws nothing.
bool isListSymbol(QStringView name);
void drawListSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal size, const QColor& color);

} // namespace quorvel
