#include "onboarding/setup_transition.h"

#include <algorithm>

namespace quorvel {

qreal transitionValue(const SetupAnimation& animation, Scheduler::Duration elapsed)
{
    if (elapsed >= animation.duration || animation.duration.count() <= 0)
        return 1;
    const qreal fraction = std::chrono::duration<qreal>(elapsed) / animation.duration;
    return animation.curve.valueForProgress(std::max<qreal>(0, fraction));
}

SetupTransition::SetupTransition(Scheduler& scheduler, bool reduceMotion, std::function<void(qreal)> onStep)
    : scheduler(scheduler)
    , reduceMotion(reduceMotion)
    , onStep(std::move(onStep))
{
}

void SetupTransition::start(const SetupAnimation& chosen)
{
    frame.cancel();
    if (reduceMotion) {
        progress = 1;
        onStep(progress);
        return;
    }
    animation = chosen;
    started = scheduler.now();
    progress = 0;
    frame.start(scheduler, std::min<Scheduler::Duration>(frameInterval, animation.duration), [this] { sample(); });
    onStep(progress);
}

void SetupTransition::stop()
{
    frame.cancel();
    progress = 1;
}

void SetupTransition::sample()
{
    const Scheduler::Duration elapsed = scheduler.now() - started;
    progress = transitionValue(animation, elapsed);
    // The last frame falls on the end itself.
    if (elapsed < animation.duration)
        frame.start(scheduler, std::min<Scheduler::Duration>(frameInterval, animation.duration - elapsed),
                    [this] { sample(); });
    onStep(progress);
}

} // namespace quorvel
