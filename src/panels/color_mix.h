#pragma once

#include <QColor>

#include <algorithm>

namespace quorvel {

// `color` at `alpha` of its own opacity. Eased values overshoot a little: a colour never
// goes past opaque or clear.
inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(float(std::clamp<qreal>(color.alphaF() * alpha, 0, 1)));
    return color;
}

// The colour `progress` of the way from `from` to `to`, as a transition passes it; a
// progress that an easing curve carries past either end stays at that end.
inline QColor mixed(const QColor& from, const QColor& to, qreal progress)
{
    const qreal way = std::clamp<qreal>(progress, 0, 1);
    const auto channel = [way](qreal a, qreal b) { return float(a + (b - a) * way); };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

} // namespace quorvel
