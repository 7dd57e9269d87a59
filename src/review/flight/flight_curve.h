#pragma once

#include <QRectF>

namespace quorvel {

// The shape of one leg of a capture's flight: how long it runs, how far its path bows
// (a share of the distance) and from which progress the snapshot fades (1 or more: never).
// Rectangles are in screen coordinates with y down; the path bows towards the top of the
// screen, a flight straight down to the right and one straight up to the left.
struct FlightCurve {
    double duration;
    double arc;
    double fadeFrom;

    struct Frame {
        QRectF rect;
        double opacity;
    };

    // The snapshot at progress t (0 to 1) of the way from `from` to `to`. The size arrives
    // a little before the position (at t = 1 / 1.12), both easing out.
    Frame frame(double t, const QRectF& from, const QRectF& to) const;
};

} // namespace quorvel
