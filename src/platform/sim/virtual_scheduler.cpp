#include "platform/sim/virtual_scheduler.h"

#include <QCoreApplication>

namespace quorvel::sim {

namespace {

void drainMainQueue()
{
    // A call that a posted call posts waits for the next round, as on a real event loop it
    // runs in the same instant; chains longer than this do not happen.
    for (int round = 0; round < 8; ++round)
        QCoreApplication::sendPostedEvents();
}

} // namespace

VirtualScheduler::VirtualScheduler(QDateTime start)
    : wallClockOrigin(std::move(start))
{
}

QDateTime VirtualScheduler::currentDateTime() const
{
    return wallClockOrigin.addMSecs(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

Scheduler::TimerId VirtualScheduler::after(Duration delay, std::function<void()> work)
{
    const TimerId id = nextId++;
    const Duration due = elapsed + std::max(delay, Duration::zero());
    queue.emplace(Key{due, id}, std::move(work));
    dueById.emplace(id, due);
    return id;
}

void VirtualScheduler::cancel(TimerId id)
{
    const auto found = dueById.find(id);
    if (found == dueById.end())
        return;
    queue.erase(Key{found->second, id});
    dueById.erase(found);
}

bool VirtualScheduler::isPending(TimerId id) const
{
    return dueById.contains(id);
}

void VirtualScheduler::advance(Duration by)
{
    const Duration target = elapsed + std::max(by, Duration::zero());
    drainMainQueue();
    while (!queue.empty() && queue.begin()->first.first <= target) {
        auto node = queue.extract(queue.begin());
        dueById.erase(node.key().second);
        elapsed = node.key().first;
        node.mapped()();
        drainMainQueue();
    }
    elapsed = target;
    drainMainQueue();
}

void VirtualScheduler::setCurrentDateTime(const QDateTime& wallClock)
{
    wallClockOrigin = wallClock.addMSecs(-std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

} // namespace quorvel::sim
