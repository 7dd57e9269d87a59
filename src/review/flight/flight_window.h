#pragma once

#include "review/flight/capture_flight.h"

namespace quorvel {

// The flight shown on the desktop: a small window that carries the snapshot, moved and
// faded frame by frame. Clicks pass through it (its input shape is empty), it never takes
// the focus and captures leave it out. Moving a small opaque window rather than drawing
// over a transparent one across every screen keeps the desktop untouched where no
// compositing manager runs; without one the fading is left out.
std::unique_ptr<FlightSurface> makeFlightWindow();

} // namespace quorvel
