#include "services/usage_notes.h"

#include "platform/test_run.h"

#include <QMutexLocker>
#include <utility>

namespace quorvel {

UsageNotes::UsageNotes(const Scheduler& clock)
    : clock(clock)
{
}

void UsageNotes::setShareUsage(std::function<bool()> isOn)
{
    QMutexLocker locker(&usageLock);
    shareUsage = std::move(isOn);
}

void UsageNotes::setStartSending(std::function<void()> start)
{
    QMutexLocker locker(&usageLock);
    startSending = std::move(start);
}

void UsageNotes::track(const QString& event, const QVariantMap& properties)
{
    // The hooks are called outside the lock: the setting may take locks of its own, and
    // the sender takes this one.
    std::function<bool()> isOn;
    {
        QMutexLocker locker(&usageLock);
        isOn = shareUsage;
    }
    if (!isOn || !isOn() || isTestRun())
        return;

    const QVariantMap note{
        {QStringLiteral("e"), event},
        {QStringLiteral("t"), clock.currentDateTime().toUTC().toString(Qt::ISODate)},
        {QStringLiteral("p"), properties},
    };
    std::function<void()> send;
    {
        QMutexLocker locker(&usageLock);
        usageQueue.append(note);
        if (usageQueue.size() >= sendAtCount)
            send = startSending;
    }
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
