#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

#include <optional>

namespace quorvel {

// The pixel size of a picture of `points` at `scale` pixels per point, its longer side
// held to `longestSide` pixels when given: each side rounded half away from zero and at
// least 1 pixel.
QSize capturePixelSize(QSizeF points, qreal scale, std::optional<qreal> longestSide = std::nullopt);

// `area` (global points, y up) in the own points of the surface with frame `frame` (global
// points, y up): origin at the surface's top left, y down.
QRectF topLeftRectIn(const QRectF& area, const QRectF& frame);

// The limit of the longer side of a picture under the "balanced" image quality.
inline constexpr qreal balancedLongestSide = 2000;

} // namespace quorvel
