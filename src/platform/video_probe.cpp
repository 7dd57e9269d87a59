#include "platform/video_probe.h"

namespace quorvel {

QSize scaledDownToFit(QSize size, QSize bounds)
{
    if (size.isEmpty() || (size.width() <= bounds.width() && size.height() <= bounds.height()))
        return size;
    const QSize fitted = size.scaled(bounds, Qt::KeepAspectRatio);
    return {qMax(1, fitted.width()), qMax(1, fitted.height())};
}

} // namespace quorvel
