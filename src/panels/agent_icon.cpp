#include "panels/agent_icon.h"

#include "panels/accessibility.h"

#include <QPainter>

#include <cmath>

namespace quorvel {

AgentIcon::AgentIcon(QImage image, qreal size, QWidget* parent)
    : QWidget(parent)
    , image(std::move(image))
    , size(size)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    hideFromAccessibility(this);
}

QSize AgentIcon::sizeHint() const
{
    const int side = int(std::ceil(size));
    return {side, side};
}

void AgentIcon::draw(QPainter& painter, const QImage& image, const QRectF& square)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(square, image);
    painter.restore();
}

void AgentIcon::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF square(QPointF(0, 0), QSizeF(size, size));
    draw(painter, image, square.translated(QRectF(rect()).center() - square.center()));
}

} // namespace quorvel
