#pragma once

#include <QtGlobal>

#include <optional>

namespace quorvel {

// What a key pressed while a list is open does to the list.
enum class DropdownKeyEffect {
    chooseHighlight, // Return, keypad Enter
    chooseWhenPossible, // Space
    close, // Tab, Escape
    firstRow, // Home, Page Up
    lastRow, // End, Page Down
    nextRow, // Down arrow
    previousRow, // Up arrow
    typeAhead, // any other key, when it types printable characters
};

// The effect of a key by its key code; none for keys that only type characters.
DropdownKeyEffect dropdownKeyEffect(std::optional<quint32> keyCode);

} // namespace quorvel
