#pragma once

#include "platform/key_codes.h"

#include <optional>

class QKeyEvent;

namespace quorvel {

// A key press in one of our own windows in the stored vocabulary: the key by its position
// (the X key code Qt reports), else by Qt's name for it; none for a key of neither kind.
std::optional<KeyPress> keyPressOf(const QKeyEvent& event);

} // namespace quorvel
