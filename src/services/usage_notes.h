#pragma once

#include "platform/scheduler.h"

#include <QList>
#include <QMutex>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>

namespace quorvel {

// The anonymous usage notes that wait to be sent. Any thread may track a note.
class UsageNotes {
public:
    // Notes are stamped with the scheduler's wall clock.
    explicit UsageNotes(const Scheduler& clock);

    // Mirrors the "shareUsage" setting, so that any thread may read it; until it is set,
    // nothing is recorded. Turning it off drops what waits.
    void setShareUsage(bool on);
    bool isSharing() const { return sharing; }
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
    mutable QMutex usageLock; // guards the queue and the hook
    QList<QVariantMap> usageQueue;
    std::atomic<bool> sharing = false;
    std::function<void()> startSending;
};

} // namespace quorvel
