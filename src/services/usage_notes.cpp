#include "services/usage_notes.h"

#include "platform/test_run.h"

#include <QMutexLocker>
#include <utility>

namespace quorvel {

UsageNotes::UsageNotes(const Scheduler& clock)
    : clock(clock)
{
}

void UsageNotes::setShareUsage(bool on)
{
    QMutexLocker locker(&usageLock);
    sharing = on;
    if (!on)
        usageQueue.clear();
}

void UsageNotes::setStartSending(std::function<void()> start)
{
    QMutexLocker locker(&usageLock);
    startSending = std::move(start);
}

void UsageNotes::track(const QString& event, const QVariantMap& properties)
{
    if (!sharing || isTestRun())
        return;

    const QVariantMap note{
        {QStringLiteral("e"), event},
        {QStringLiteral("t"), clock.currentDateTime().toUTC().toString(Qt::ISODate)},
        {QStringLiteral("p"), properties},
    };
    std::function<void()> send;
    {
        QMutexLocker locker(&usageLock);
        // The setting may have been turned off since it was read above.
        if (!sharing)
            return;
        usageQueue.append(note);
        if (usageQueue.size() >= sendAtCount)
            send = startSending;
    }
    // The sender is called outside the lock: it takes the queue under this lock itself.
    if (send)
        send();
}

QList<QVariantMap> UsageNotes::takeAll()
{
    QMutexLocker locker(&usageLock);
    return std::exchange(usageQueue, {});
}

void UsageNotes::clear()
{
    QMutexLocker locker(&usageLock);
    usageQueue.clear();
}

QList<QVariantMap> UsageNotes::waiting() const
{
    QMutexLocker locker(&usageLock);
    return usageQueue;
}

} // namespace quorvel
