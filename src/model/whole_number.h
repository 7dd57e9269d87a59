#pragma once

#include <QString>

#include <algorithm>
#include <cmath>

namespace quorvel {

// A number without its fraction (dropped, not rounded), as text; a value too large or not
// a number at all gives a bounded figure rather than stopping the program.
inline QString wholeNumber(qreal value)
{
    constexpr qreal limit = 1e15;
    if (!std::isfinite(value))
        return QStringLiteral("0");
    return QString::number(qint64(std::trunc(std::clamp(value, -limit, limit))));
}

} // namespace quorvel
