#include "platform/qt/qt_scheduler.h"

#include <QTimer>

namespace quorvel {

QtScheduler::QtScheduler()
{
    clock.start();
}

QtScheduler::~QtScheduler() = default;

Scheduler::Duration QtScheduler::now() const
{
    return Duration(clock.nsecsElapsed());
}

QDateTime QtScheduler::currentDateTime() const
{
    return QDateTime::currentDateTimeUtc();
}

Scheduler::TimerId QtScheduler::after(Duration delay, std::function<void()> work)
{
    const TimerId id = nextId++;
    auto timer = std::make_unique<QTimer>();
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [this, id, work = std::move(work)] {
        // Drop the timer first: the work may schedule or cancel others.
        auto node = timers.extract(id);
        node.mapped().release()->deleteLater();
        work();
    });
    const auto milliseconds = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero()));
    timer->start(milliseconds);
    timers.emplace(id, std::move(timer));
    return id;
}

void QtScheduler::cancel(TimerId id)
{
    timers.erase(id);
}

bool QtScheduler::isPending(TimerId id) const
{
    return timers.contains(id);
}

} // namespace quorvel
