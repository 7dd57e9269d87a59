#pragma once

#include "model/settings/look_choices.h"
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

// The screen whose frame holds `point`, else the main screen; none without screens.
std::optional<ScreenInfo> screenAt(QPointF point, const Screens& screens);
// The screen under the mouse, by the same rule.
std::optional<ScreenInfo> screenUnderMouse(const Screens& screens);

// The screen a window is on: the one holding the largest part of its frame; none when the
// frame lies on no screen.
std::optional<ScreenInfo> screenOfFrame(const QRectF& frame, const Screens& screens);

// A panel's frame after its content asks for `fitting`: the top edge and the horizontal
// centre stay, so it grows downwards; near the bottom of the visible frame it is lifted.
// None when neither side changed by more than half a point.
std::optional<QRectF> refittedFrame(const QRectF& frame, QSizeF fitting, std::optional<QRectF> visibleFrame);

// Where a panel of `size` goes on a screen with the visible frame `visible`:
// centred and raised by a tenth of the visible height,
QPointF centeredOrigin(QSizeF size, const QRectF& visible);
// at one of the preferred corners (or the bottom centre),
QPointF cornerOrigin(PanelCorner corner, QSizeF size, const QRectF& visible);
// at the right edge, on the vertical side away from the preferred corner,
QPointF rightEdgeOrigin(PanelCorner preferred, QSizeF size, const QRectF& visible);
// or under `area`, else above it, else over its lower part; 8 points inside horizontally.
QPointF belowAreaOrigin(const QRectF& area, QSizeF size, const QRectF& visible);

// The screen for a panel placed by an area: the first whose frame meets the area, else the
// main screen; none without screens.
std::optional<ScreenInfo> screenMeeting(const QRectF& area, const Screens& screens);

// Where a tip of `size` stands beside the pointer `pointer` on a screen with the visible
// frame `visible`: right of and below the pointer, moved left to keep 6 points free at the
// right edge, and above the pointer when it would come too near the bottom.
QPointF tipOrigin(QPointF pointer, QSizeF size, const QRectF& visible);

} // namespace quorvel
