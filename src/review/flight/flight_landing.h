#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace quorvel {

// Where a flying snapshot of `size` lands. Rectangles are in screen coordinates with y
// down (as the accessibility interface reports them). `known` is false for an estimate in
// the agent's window, where the snapshot waits for the real message box.
struct FlightLanding {
    QRectF rect;
    bool known = false;

    bool operator==(const FlightLanding&) const = default;
};

// The caret first (a zero-width insertion point counts, a zero-height one does not), then
// a message box wider than 20 and higher than 8 points, then a point in the agent's
// window; none when there is none of them.
std::optional<FlightLanding> flightLanding(const std::optional<QRectF>& window, const std::optional<QRectF>& box,
                                           const std::optional<QRectF>& caret, QSizeF size);

// The snapshot inside a message box: 14 points in from its left edge, or in its middle
// when the box is narrow. None for a box of 20 points or less wide or 8 or less high.
std::optional<QRectF> landingInBox(const QRectF& box, QSizeF size);

// The remembered box is only good when it lies in the agent's focused window.
std::optional<QRectF> boxInWindow(const std::optional<QRectF>& box, const std::optional<QRectF>& window);

// The size of the flying snapshot for a capture of `area` (points).
QSizeF flightSnapshotSize(const QRectF& area);

// The size of a snapshot re-targeted to the real message box: at most 96 points wide.
QSizeF retargetedSize(QSizeF current);

} // namespace quorvel
