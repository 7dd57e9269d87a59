#pragma once

#include <QString>

#include <optional>

namespace quorvel {

class KeyboardLayout;

// What the keyboard-driven surfaces compare a key press with, whatever the layout: both
// take the key code of the press and what it typed without modifiers, when known.

// The key's upper-case label: what it typed, else what the layout types on it, else the
// label of its position on the standard keyboard; none for keys without one (Space, Tab,
// Return, the arrows).
std::optional<QString> keyLabel(quint16 keyCode, const std::optional<QString>& characters,
                                const KeyboardLayout& layout);

// The digit 0 to 9 of a number-row or keypad key by its position, else of what it typed.
std::optional<int> digitForKey(quint16 keyCode, const std::optional<QString>& characters);

} // namespace quorvel
