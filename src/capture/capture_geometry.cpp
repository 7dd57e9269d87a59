#include "capture/capture_geometry.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

QSize capturePixelSize(QSizeF points, qreal scale, std::optional<qreal> longestSide)
{
    qreal factor = scale;
    if (longestSide)
        factor = std::min(*longestSide / std::max<qreal>(1, std::max(points.width(), points.height())), scale);
    const auto side = [factor](qreal length) { return std::max(1, int(std::round(length * factor))); };
    return {side(points.width()), side(points.height())};
}

QRectF topLeftRectIn(const QRectF& area, const QRectF& frame)
{
    // QRectF's bottom() is the larger y, which in y-up points is the top edge.
    return {area.x() - frame.x(), frame.bottom() - area.bottom(), area.width(), area.height()};
}

} // namespace quorvel
