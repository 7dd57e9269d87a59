#include "review/flight/flight_curve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace quorvel {

namespace {

double easedOut(double t)
{
    return 1 - std::pow(1 - std::clamp(t, 0.0, 1.0), 2.4);
}

} // namespace

FlightCurve::Frame FlightCurve::frame(double t, const QRectF& from, const QRectF& to) const
{
    const QPointF a = from.center();
    const QPointF b = to.center();
    const QPointF delta = b - a;
    const double distance = std::hypot(delta.x(), delta.y());
    // With y down, (dy, -dx) is the normal that leans upwards for a flight to the right.
    const QPointF normal = distance > 0 ? QPointF(delta.y(), -delta.x()) / distance : QPointF();
    const double side = distance > 0 && delta.x() < 0 ? -1 : 1;

    const double p = easedOut(t);
    const double bow = distance * arc * std::sin(std::numbers::pi * p);
    const double q = easedOut(1.12 * t);
    const QSizeF size = from.size() + q * (to.size() - from.size());
    const QPointF centre = a + p * delta + side * bow * normal;
    const double opacity = t <= fadeFrom ? 1.0 : 1 - (t - fadeFrom) / (1 - fadeFrom);
    return {QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), opacity};
}

} // namespace quorvel
