#include "platform/scheduler.h"

namespace quorvel {

Scheduler::TimerId Scheduler::after(Duration delay, const QObject* context, std::function<void()> work)
{
    return after(delay, [guard = QPointer<const QObject>(context), work = std::move(work)] {
        if (guard)
            work();
    });
}

void ScopedTimer::start(Scheduler& owner, Scheduler::Duration delay, std::function<void()> work)
{
    cancel();
    scheduler = &owner;
    id = owner.after(delay, std::move(work));
}

void ScopedTimer::cancel()
{
    if (scheduler)
        scheduler->cancel(id);
    scheduler = nullptr;
    id = 0;
}

bool ScopedTimer::isActive() const
{
    return scheduler && scheduler->isPending(id);
}

} // namespace quorvel
