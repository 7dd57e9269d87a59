#pragma once

#include <QSize>
#include <QSizeF>

#include <cmath>

namespace quorvel {

// Views measure in fractional points; widgets size in whole ones, never cutting a part off.
inline QSize wholePoints(const QSizeF& size)
{
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

} // namespace quorvel
