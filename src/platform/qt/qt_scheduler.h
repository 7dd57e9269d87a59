#pragma once

#include "platform/scheduler.h"

#include <QElapsedTimer>

#include <memory>
#include <unordered_map>

class QTimer;

namespace quorvel {

// Real time: QTimer on the main thread and the monotonic clock.
class QtScheduler final : public Scheduler {
public:
    QtScheduler();
    ~QtScheduler() override;

    Duration now() const override;
    QDateTime currentDateTime() const override;
    TimerId after(Duration delay, std::function<void()> work) override;
    void cancel(TimerId id) override;
    bool isPending(TimerId id) const override;

private:
    QElapsedTimer clock;
    TimerId nextId = 1;
    std::unordered_map<TimerId, std::unique_ptr<QTimer>> timers;
};

} // namespace quorvel
