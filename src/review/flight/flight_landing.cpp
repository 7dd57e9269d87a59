#include "review/flight/flight_landing.h"

#include <algorithm>

namespace quorvel {

std::optional<QRectF> landingInBox(const QRectF& box, QSizeF size)
{
    if (!(box.width() > 20 && box.height() > 8))
        return std::nullopt;
    const double centreX = box.left() + std::min(box.width() / 2, 14 + size.width() / 2);
    return QRectF(centreX - size.width() / 2, box.center().y() - size.height() / 2, size.width(), size.height());
}

std::optional<FlightLanding> flightLanding(const std::optional<QRectF>& window, const std::optional<QRectF>& box,
                                           const std::optional<QRectF>& caret, QSizeF size)
{
    const double w = size.width();
    const double h = size.height();
    if (caret && caret->width() >= 0 && caret->height() > 0)
        return FlightLanding{QRectF(caret->left(), caret->center().y() - h / 2, w, h), true};
    if (box)
        if (const auto inBox = landingInBox(*box, size))
            return FlightLanding{*inBox, true};
    if (window) {
        const double lift = std::min(0.18 * window->height(), 120.0);
        return FlightLanding{QRectF(window->center().x() - w / 2, window->bottom() - lift - h / 2, w, h), false};
    }
    return std::nullopt;
}

std::optional<QRectF> boxInWindow(const std::optional<QRectF>& box, const std::optional<QRectF>& window)
{
    if (box && window && !window->contains(box->center()))
        return std::nullopt;
    return box;
}

QSizeF flightSnapshotSize(const QRectF& area)
{
    const double width = std::clamp(0.18 * area.width(), 56.0, 96.0);
    const double height = area.width() > 1 ? width * area.height() / area.width() : width * area.height();
    return {width, std::max(height, 24.0)};
}

QSizeF retargetedSize(QSizeF current)
{
    const double width = std::min(current.width(), 96.0);
    const double height = current.width() > 1 ? current.height() * width / current.width() : current.height() * width;
    return {width, std::max(height, 24.0)};
}

} // namespace quorvel
