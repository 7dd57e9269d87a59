#include "panels/rounded.h"

#include <QPainter>

#include <algorithm>

namespace quorvel {

void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QColor& color)
{
    if (!color.isValid() || color.alpha() == 0 || rect.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawRoundedRect(rect, radius, radius);
    painter.restore();
}

void strokeInside(QPainter& painter, const QRectF& rect, qreal radius, qreal width, const QColor& color)
{
    if (!color.isValid() || color.alpha() == 0 || width <= 0 || rect.isEmpty())
        return;
    const qreal half = width / 2;
    const qreal inner = std::max<qreal>(radius - half, 0);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, width));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(half, half, -half, -half), inner, inner);
    painter.restore();
}

} // namespace quorvel
