#pragma once

#include "platform/scheduler.h"

#include <map>
#include <utility>

namespace quorvel::sim {

// Virtual time: nothing happens until a test advances it. Due work runs in order of its
// due time, then of scheduling; work scheduled by work runs in the same advance when it
// falls due within it. Posted main-queue work is drained before and after each step, so
// an advance behaves like that much time of a real event loop.
class VirtualScheduler final : public Scheduler {
public:
    // The wall clock starts at `start` and moves with virtual time.
    explicit VirtualScheduler(QDateTime start = QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC));

    Duration now() const override { return elapsed; }
    QDateTime currentDateTime() const override;
    TimerId after(Duration delay, std::function<void()> work) override;
    void cancel(TimerId id) override;
    bool isPending(TimerId id) const override;

    void advance(Duration by);
    // Runs what is already due and what the main queue holds, without moving time.
    void settle() { advance(Duration::zero()); }
    // Moves the wall clock alone, as when the user changes the date.
    void setCurrentDateTime(const QDateTime& wallClock);
    std::size_t pendingCount() const { return queue.size(); }

private:
    using Key = std::pair<Duration, TimerId>; // due time, then order of scheduling

    Duration elapsed{0};
    QDateTime wallClockOrigin;
    TimerId nextId = 1;
    std::map<Key, std::function<void()>> queue;
    std::map<TimerId, Duration> dueById;
};

} // namespace quorvel::sim
