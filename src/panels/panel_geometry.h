#pragma once

#include "platform/screens.h"

#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quorvel {

// Panel arithmetic, in points with the origin at the bottom left of the main screen.

// Whether a screen's frame holds a point: its left and bottom edges are inside, its right
// and top edges are not, so a point on the edge two screens share belongs to one of them.
bool frameHoldsPoint(const QRectF& frame, QPointF point);

// The screen whose frame holds the mouse, else the main screen; none without screens.
std::optional<ScreenInfo> screenUnderMouse(const Screens& screens);

// The screen a window is on: the one holding the largest part of its frame; none when the
// frame lies on no screen.
std::optional<ScreenInfo> screenOfFrame(const QRectF& frame, const Screens& screens);

// A panel's frame after its content asks for `fitting`: the top edge and the horizontal
// centre stay, so it grows downwards; near the bottom of the visible frame it is lifted.
// None when neither side changed by more than half a point.
std::optional<QRectF> refittedFrame(const QRectF& frame, QSizeF fitting, std::optional<QRectF> visibleFrame);

} // namespace quorvel
