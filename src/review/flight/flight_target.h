#pragma once

#include <QRectF>

#include <optional>

namespace quorvel {

// What the accessibility interface tells of the agent a flight goes to, in screen
// coordinates with y down: its focused window, its remembered message box and the caret.
struct FlightTarget {
    std::optional<QRectF> window;
    std::optional<QRectF> box;
    std::optional<QRectF> caret;
};

} // namespace quorvel
