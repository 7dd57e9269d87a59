#pragma once

#include "platform/accessibility_bus_problem.h"

namespace quorvel {

// Asks this session's D-Bus what keeps the accessibility bus out of reach. It blocks for up
// to a second per question; ask it when something is found missing, not on every reading.
AccessibilityBusProblem accessibilityBusProblem();

} // namespace quorvel
