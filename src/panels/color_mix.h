#pragma once

#include <QColor>

namespace quorvel {

// `color` at `alpha` of its own opacity.
inline QColor withAlpha(QColor color, qreal alpha)
{
    color.setAlphaF(color.alphaF() * alpha);
    return color;
}

// The colour `progress` of the way from `from` to `to`, as a transition passes it.
inline QColor mixed(const QColor& from, const QColor& to, qreal progress)
{
    const auto channel = [progress](qreal a, qreal b) { return a + (b - a) * progress; };
    return QColor::fromRgbF(channel(from.redF(), to.redF()), channel(from.greenF(), to.greenF()),
                            channel(from.blueF(), to.blueF()), channel(from.alphaF(), to.alphaF()));
}

} // namespace quorvel
