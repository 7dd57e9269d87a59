#include "panels/controls/hover_button.h"

namespace quorvel {

void HoverButton::setHovered(bool on)
{
    hovering = on;
    hoverChanged();
    update();
}

void HoverButton::enterEvent(QEnterEvent* event)
{
    setHovered(true);
    QAbstractButton::enterEvent(event);
}

void HoverButton::leaveEvent(QEvent* event)
{
    setHovered(false);
    QAbstractButton::leaveEvent(event);
}

} // namespace quorvel
