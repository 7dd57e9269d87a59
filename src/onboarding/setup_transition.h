#pragma once

#include "onboarding/setup_style.h"
#include "platform/scheduler.h"

#include <functional>

namespace quorvel {

// How far `animation` has come `elapsed` after it started: from 0 towards 1, exactly 1
// once its time is over. A spring may pass 1 a little on the way.
qreal transitionValue(const SetupAnimation& animation, Scheduler::Duration elapsed);

// A value that moves from where it stood towards a new target as a transition runs:
// aiming again in the middle of a transition starts from the point reached.
struct Blend {
    qreal from = 0;
    qreal to = 0;

    qreal at(qreal progress) const { return from + (to - from) * progress; }
    void aim(qreal target, qreal progress)
    {
        from = at(progress);
        to = target;
    }
    void settle(qreal value) { from = to = value; }
};

// One run of a setup animation, sampled through the scheduler about sixty times a second.
// With reduced motion every run ends at once. `onStep` gets the progress of each sample.
class SetupTransition {
public:
    static constexpr auto frameInterval = std::chrono::milliseconds(16);

    SetupTransition(Scheduler& scheduler, bool reduceMotion, std::function<void(qreal progress)> onStep);

    // Starts again from 0 with `animation`.
    void start(const SetupAnimation& animation);
    // Ends a run at once, without another step.
    void stop();
    // The progress now: 1 when no run is under way.
    qreal value() const { return progress; }
    bool isRunning() const { return frame.isActive(); }

private:
    void sample();

    Scheduler& scheduler;
    bool reduceMotion;
    std::function<void(qreal)> onStep;
    SetupAnimation animation{};
    Scheduler::Duration started{};
    qreal progress = 1;
    ScopedTimer frame;
};

} // namespace quorvel
