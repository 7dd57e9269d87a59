#pragma once

#include <QDateTime>
#include <QPointer>

#include <chrono>
#include <cstdint>
#include <functional>

namespace quorvel {

// Every delay, time-out, poll and countdown goes through the scheduler, so tests can
// replace real time with virtual time. Used from the main thread only.
class Scheduler {
public:
    using Duration = std::chrono::nanoseconds;
    using TimerId = std::uint64_t;

    virtual ~Scheduler() = default;

    // Monotonic time since the scheduler was made.
    virtual Duration now() const = 0;
    // The wall clock, in UTC.
    virtual QDateTime currentDateTime() const = 0;

    // Runs `work` once, `delay` from now, on the main thread; never inline, even for 0.
    virtual TimerId after(Duration delay, std::function<void()> work) = 0;
    // Cancelling a timer that ran or was cancelled already does nothing.
    virtual void cancel(TimerId id) = 0;
    virtual bool isPending(TimerId id) const = 0;

    // As `after`, but the work is dropped when `context` is destroyed first.
    TimerId after(Duration delay, const QObject* context, std::function<void()> work);
};

// A timer that cancels itself when it goes out of scope: the usual way for an object
// to own a time-out.
class ScopedTimer {
public:
    ScopedTimer() = default;
    ~ScopedTimer() { cancel(); }
    ScopedTimer(const ScopedTimer&) = delete;
    ScopedTimer& operator=(const ScopedTimer&) = delete;

    void start(Scheduler& scheduler, Scheduler::Duration delay, std::function<void()> work);
    void cancel();
    bool isActive() const;

private:
    Scheduler* scheduler = nullptr;
    Scheduler::TimerId id = 0;
};

} // namespace quorvel
