#pragma once

#include <QChar>

namespace quorvel {

// The characters that end a line: LF, VT, FF, CR, NEL and the two Unicode separators.
inline bool isLineBreak(QChar character)
{
    const char16_t code = character.unicode();
    return (code >= u'\n' && code <= u'\r') || code == 0x0085 || code == 0x2028 || code == 0x2029;
}

} // namespace quorvel
