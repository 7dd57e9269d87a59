#include "review/countdown_clock.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// The moment of the n-th tick after the start; whole ticks never drift.
Scheduler::Duration tickMark(long n)
{
    return std::chrono::nanoseconds(std::int64_t(n) * 1'000'000'000 / CountdownClock::ticksPerSecond);
}

} // namespace

CountdownClock::CountdownClock(Scheduler& scheduler, QObject* parent)
    : QObject(parent)
    , scheduler(scheduler)
{
}

void CountdownClock::start(double newLifetime, double shownFor, std::function<void()> endAction)
{
    timer.cancel();
    onEnd = std::move(endAction);
    lifetime = newLifetime;
    spentBefore = std::max(0.0, shownFor);
    ticks = 0;
    fired = 0;
    update();
    if (lifetime <= 0 || spent() >= lifetime) {
        timer.start(scheduler, Scheduler::Duration::zero(), [this] { end(); });
        return;
    }
    scheduleTick();
}

void CountdownClock::stop()
{
    timer.cancel();
}

void CountdownClock::scheduleTick()
{
    timer.start(scheduler, tickMark(fired + 1) - tickMark(fired), [this] { tick(); });
}

void CountdownClock::tick()
{
    ++fired;
    if (!pausedValue)
        ++ticks;
    update();
    // Compared in whole ticks so that 4 seconds end on the 120th tick, not one later.
    if (std::ceil((lifetime - spentBefore) * ticksPerSecond - 1e-6) <= double(ticks))
        end();
    else
        scheduleTick();
}

void CountdownClock::update()
{
    // A lifetime of 0 or less has nothing left and must not be divided by.
    const double value = lifetime > 0 ? std::max(0.0, 1.0 - spent() / lifetime) : 0.0;
    if (value != leftValue) {
        leftValue = value;
        Q_EMIT leftChanged();
    }
}

void CountdownClock::end()
{
    timer.cancel();
    leftValue = 0;
    Q_EMIT leftChanged();
    if (auto action = std::exchange(onEnd, nullptr))
        action();
}

} // namespace quorvel
