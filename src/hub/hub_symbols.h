#pragma once

#include <QColor>
#include <QRectF>
#include <QStringView>

class QPainter;

namespace quorvel {

// The symbols of the main window (the sidebar's pages, "trash",
// "exclamationmark.triangle.fill") and the Send list's action symbols, drawn in a square of
// `size` points centred in `box`. An unknown name draws nothing.
void drawHubSymbol(QPainter& painter, QStringView name, const QRectF& box, qreal size, const QColor& color);

} // namespace quorvel
