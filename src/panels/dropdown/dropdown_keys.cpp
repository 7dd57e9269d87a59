#include "panels/dropdown/dropdown_keys.h"

namespace quorvel {

DropdownKeyEffect dropdownKeyEffect(std::optional<quint32> keyCode)
{
    if (!keyCode)
        return DropdownKeyEffect::typeAhead;
    switch (*keyCode) {
    case 36: // Return
    case 76: // keypad Enter
        return DropdownKeyEffect::chooseHighlight;
    case 48: // Tab
    case 53: // Escape
        return DropdownKeyEffect::close;
    case 49: // Space
        return DropdownKeyEffect::chooseWhenPossible;
    case 115: // Home
    case 116: // Page Up
        return DropdownKeyEffect::firstRow;
    case 119: // End
    case 121: // Page Down
        return DropdownKeyEffect::lastRow;
    case 125: // Down arrow
        return DropdownKeyEffect::nextRow;
    case 126: // Up arrow
        return DropdownKeyEffect::previousRow;
    default:
        return DropdownKeyEffect::typeAhead;
    }
}

} // namespace quorvel
