#include "panels/panel/screen_anchor.h"

#include "platform/screens.h"

#include <QWidget>

namespace quorvel {

std::optional<QRectF> screenRectOf(const QWidget* control, const Screens& screens)
{
    if (!control || !control->isVisible() || !control->window()->windowHandle())
        return std::nullopt;
    const QRectF global(QPointF(control->mapToGlobal(QPoint(0, 0))), QSizeF(control->size()));
    return fromQtGlobal(global, screens);
}

} // namespace quorvel
