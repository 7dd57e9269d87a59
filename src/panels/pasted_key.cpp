#include "panels/pasted_key.h"

#include "panels/paint.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cmath>

namespace quorvel {

QSizeF PastedKey::tiltOverhang(QSizeF bounds) const
{
    // A rectangle turned by a small angle reaches half its other side times the sine
    // further out on each side.
    const qreal sine = std::sin(qDegreesToRadians(std::abs(tiltDegrees)));
    return {std::ceil(bounds.height() / 2 * sine), std::ceil(bounds.width() / 2 * sine)};
}

void PastedKey::paint(QPainter& painter, const QRectF& bounds,
                      const std::function<void(QPainter&, const QRectF& face)>& content) const
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(bounds.center());
    painter.rotate(tiltDegrees);
    painter.translate(-bounds.center());

    const QRectF face(bounds.topLeft(), QSizeF(bounds.width(), bounds.height() - lipDrop()));
    QPainterPath shape;
    shape.addRoundedRect(face, cornerRadius(), cornerRadius());
    painter.setPen(Qt::NoPen);
    painter.fillPath(shape.translated(0, lipDrop()), Paint::litLip.value());
    painter.fillPath(shape, color);

    painter.setPen(Paint::litInk.value());
    content(painter, face);
    painter.restore();
}

} // namespace quorvel
