#include "onboarding/setup_style.h"

#include <cmath>

namespace quorvel {

namespace {

constexpr qreal response = 0.5;
constexpr qreal damping = 0.86;

// The time after which the spring's swing stays below a thousandth of its travel.
qreal settlingSeconds()
{
    const qreal angular = 2 * M_PI / response;
    return std::log(1000.0) / (damping * angular);
}

qreal springCurve(qreal progress)
{
    return springPosition(progress * settlingSeconds());
}

} // namespace

qreal springPosition(qreal seconds)
{
    const qreal angular = 2 * M_PI / response;
    const qreal dampedAngular = angular * std::sqrt(1 - damping * damping);
    const qreal decay = std::exp(-damping * angular * seconds);
    return 1 -
        decay *
        (std::cos(dampedAngular * seconds) + damping * angular / dampedAngular * std::sin(dampedAngular * seconds));
}

const SetupAnimation& setupSpring()
{
    static const SetupAnimation spring = [] {
        QEasingCurve curve;
        curve.setCustomType(&springCurve);
        return SetupAnimation{std::chrono::milliseconds(qRound(settlingSeconds() * 1000)), curve};
    }();
    return spring;
}

const SetupAnimation& setupEaseOut()
{
    static const SetupAnimation easeOut{std::chrono::milliseconds(180), QEasingCurve(QEasingCurve::OutCubic)};
    return easeOut;
}

const SetupAnimation& setupEaseInOut()
{
    static const SetupAnimation easeInOut{std::chrono::milliseconds(850), QEasingCurve(QEasingCurve::InOutCubic)};
    return easeInOut;
}

} // namespace quorvel
