#pragma once

#include "platform/scheduler.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <functional>

namespace quorvel {

// The anonymous usage notes that wait to be sent. Any thread may track a note.
class UsageNotes {
public:
    // Notes are stamped with the scheduler's wall clock.
    explicit UsageNotes(const Scheduler& clock);

    // Whether the user shares usage notes (the "shareUsage" setting). Until it is set,
    // nothing is recorded.
    void setShareUsage(std::function<bool()> isOn);
    // Set by the sender: starts sending what waits, without waiting for it. Called on the
    // tracking thread whenever more than 29 notes wait.
    void setStartSending(std::function<void()> start);

    // Records one note {"e": event, "t": now in ISO 8601 (UTC, whole seconds), "p":
    // properties}; nothing while usage notes are off or under the test runner.
    void track(const QString& event, const QVariantMap& properties = {});

    // Sending takes every waiting note, oldest first.
    QList<QVariantMap> takeAll();
    // Drops what waits, as when the user stops sharing.
    void clear();
    QList<QVariantMap> waiting() const;

private:
    static constexpr qsizetype sendAtCount = 30;

    const Scheduler& clock;
    mutable QMutex usageLock; // guards the queue and the two hooks
    QList<QVariantMap> usageQueue;
    std::function<bool()> shareUsage;
    std::function<void()> startSending;
};

} // namespace quorvel
