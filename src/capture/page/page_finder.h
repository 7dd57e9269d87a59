#pragma once

#include "capture/page/page_mover.h"

#include <QImage>
#include <QRect>
#include <QRectF>

#include <functional>
#include <optional>

namespace quorvel {

// One picture of a rectangle (global points, y up).
using RectSnapshot = std::function<CaptureResult<QImage>(const QRectF&)>;

// Finds the part of the front application's window that scrolls: a scroll area with a
// settable bar in its accessibility tree, else the part that moves when the wheel turns
// once. None when the window is missing, mostly off screen, or nothing scrolls.
std::optional<PageMover> findPageMover(qint32 processID, PageControls& controls, const RectSnapshot& snapshot);

// The scroll area around `point` (global points, y up) whose content is taller than its
// part of `area`; its bar scrolls it.
std::optional<PageMover> pageMoverFromAccessibility(const AXElement& application, QPointF point, const QRectF& area,
                                                    PageControls& controls);

// The part of `area` that moves when the wheel turns at `point`, up once and, when that
// moved nothing (a page at its top), down by half.
std::optional<PageMover> pageMoverFromScrollDiff(const QRectF& area, QPointF point, PageControls& controls,
                                                 const RectSnapshot& snapshot);

// The rectangle (pixels, origin top left) that changed between two pictures of the same
// place, without a scroll bar fading in at the right edge and widened over plain margins;
// none when less than a sixth of either side changed.
std::optional<QRect> scrolledRegion(const QImage& before, const QImage& after, int minSpan);

} // namespace quorvel
