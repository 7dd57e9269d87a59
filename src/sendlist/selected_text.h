#pragma once

#include "platform/accessibility.h"
#include "platform/workspace.h"

#include <optional>

namespace quorvel {

// The text selected in the focused element of the application, or of whatever has the
// focus without one; none when nothing is selected or the application does not answer
// within a quarter of a second. Any thread; blocks.
std::optional<QString> focusedSelectedText(Accessibility& accessibility,
                                           const std::optional<RunningApplication>& application);

} // namespace quorvel
