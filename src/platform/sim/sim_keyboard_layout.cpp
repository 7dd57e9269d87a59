#include "platform/sim/sim_keyboard_layout.h"

namespace quorvel::sim {

SimKeyboardLayout::SimKeyboardLayout()
{
    // Key codes in order 0x00…0x32 on a US layout; "" marks codes with no character key.
    const char* const us[] = {"a", "s", "d", "f", "h", "g", "z", "x", "c",  "v", "§", "b", "q", "w", "e", "r", "y",
                              "t", "1", "2", "3", "4", "6", "5", "=", "9",  "7", "-", "8", "0", "]", "o", "u", "[",
                              "i", "p", "",  "l", "j", "'", "k", ";", "\\", ",", "/", "n", "m", ".", "",  " ", "`"};
    for (quint32 code = 0; code < std::size(us); ++code)
        if (*us[code])
            texts.insert(code, QString::fromUtf8(us[code]));
}

std::optional<QString> SimKeyboardLayout::displayText(quint32 keyCode) const
{
    const auto found = texts.find(keyCode);
    if (found == texts.end())
        return std::nullopt;
    return *found;
}

} // namespace quorvel::sim
