#pragma once

#include "panels/color_mix.h"
#include "panels/paint.h"

#include <QColor>
#include <QEasingCurve>

#include <chrono>

namespace quorvel {

// The setup window is always light: its colours are fixed.
namespace setupColor {
inline QColor ink(qreal opacity = 1)
{
    return withAlpha(Paint::setupInk.value(), opacity);
}
inline QColor paper()
{
    return Paint::setupPaper.value();
}
inline QColor cream(qreal opacity = 1)
{
    return withAlpha(Paint::litInk.value(), opacity);
}
inline QColor ruby(qreal opacity = 1)
{
    return withAlpha(Paint::setupLit.value(), opacity);
}
inline QColor sand()
{
    return Paint::setupField.value();
}
inline QColor linen()
{
    return Paint::setupFieldPale.value();
}
inline QColor ember()
{
    return Paint::litLip.value();
}
// Behind the window's own frame, before the paper is drawn.
inline QColor windowBackground()
{
    return QColor::fromRgbF(0.965f, 0.965f, 0.945f);
}
} // namespace setupColor

// One animation of the setup: how long it runs and how it eases.
struct SetupAnimation {
    std::chrono::milliseconds duration;
    QEasingCurve curve;
};

// The three animations every step shares, each made once: a gently damped spring (response
// 0.5 s, damping fraction 0.86), a quick ease-out and a slow ease-in-out.
const SetupAnimation& setupSpring();
const SetupAnimation& setupEaseOut();
const SetupAnimation& setupEaseInOut();

// Where a spring of that response and damping stands at `seconds` after it starts, from 0
// towards 1; it settles within the spring animation's duration.
qreal springPosition(qreal seconds);

} // namespace quorvel
