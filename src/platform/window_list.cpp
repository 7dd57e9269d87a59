#include "platform/window_list.h"

namespace quorvel {

bool boundsContain(const QRectF& bounds, QPointF point)
{
    return point.x() >= bounds.left() && point.x() < bounds.left() + bounds.width() && point.y() >= bounds.top() &&
        point.y() < bounds.top() + bounds.height();
}

std::optional<WindowInfo> WindowList::windowAt(QPointF point, std::optional<qint32> excludedOwner) const
{
    for (const WindowInfo& window : windows()) {
        if (!window.ownerPid || window.ownerPid == excludedOwner)
            continue;
        if (window.layer == WindowLayer::normal && boundsContain(window.bounds, point))
            return window;
    }
    return std::nullopt;
}

std::optional<qint32> WindowList::ownerOf(quint32 number) const
{
    const auto found = window(number);
    return found ? found->ownerPid : std::nullopt;
}

} // namespace quorvel
