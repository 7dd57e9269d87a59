#pragma once

#include "platform/scheduler.h"

#include <QObject>
#include <functional>

namespace quorvel {

// Counts a message's lifetime down in steps of 1/30 second, only while not paused, and
// ends it once.
class CountdownClock final : public QObject {
    Q_OBJECT
public:
    static constexpr int ticksPerSecond = 30;

    explicit CountdownClock(Scheduler& scheduler, QObject* parent = nullptr);

    // Starts counting with `shownFor` seconds already spent. A message that was already
    // shown counts down from where it stood, so it still closes; one whose time is up
    // (or that has no time at all) ends on the next turn of the main loop.
    void start(double lifetime, double shownFor, std::function<void()> onEnd);
    void stop();
    void setPaused(bool value) { pausedValue = value; }

    // The share of the lifetime still to run, from 1 down to 0.
    double left() const { return leftValue; }
    bool paused() const { return pausedValue; }
    double spent() const { return spentBefore + double(ticks) / ticksPerSecond; }
    bool isRunning() const { return timer.isActive(); }

Q_SIGNALS:
    void leftChanged();

private:
    void scheduleTick();
    void tick();
    void update();
    void end();

    Scheduler& scheduler;
    ScopedTimer timer;
    std::function<void()> onEnd;
    double lifetime = 0;
    double spentBefore = 0;
    long ticks = 0; // ticks counted while not paused
    long fired = 0; // ticks since the start, paused or not: they fall on exact 1/30 s marks
    double leftValue = 1;
    bool pausedValue = false;
};

} // namespace quorvel
