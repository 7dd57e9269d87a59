#include "panels/eased_progress.h"

#include <QWidget>

namespace quorvel {

namespace {

// The usual ease-out curve: quick at first, slowing into place.
QEasingCurve easeOut()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0, 0), QPointF(0.58, 1), QPointF(1, 1));
    return curve;
}

} // namespace

EasedProgress::EasedProgress(QWidget* owner, std::chrono::milliseconds duration)
    : owner(owner)
{
    animation.setDuration(int(duration.count()));
    animation.setEasingCurve(easeOut());
    QObject::connect(&animation, &QVariantAnimation::valueChanged, owner, [this](const QVariant& value) {
        current = value.toReal();
        this->owner->update();
        if (onStep)
            onStep();
    });
}

void EasedProgress::moveTo(qreal target)
{
    if (target == goal)
        return;
    goal = target;
    animation.stop();
    animation.setStartValue(current);
    animation.setEndValue(target);
    animation.start();
}

void EasedProgress::jumpTo(qreal target)
{
    animation.stop();
    goal = current = target;
    owner->update();
    if (onStep)
        onStep();
}

} // namespace quorvel
