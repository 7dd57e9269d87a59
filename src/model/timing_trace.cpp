#include "model/timing_trace.h"

#include "platform/log.h"

#include <QMutexLocker>

#include <cstdio>

namespace quorvel {

namespace {

void writeLine(const QString& line)
{
    qCInfo(logTiming, "%s", qUtf8Printable(line));
}

} // namespace

Timing::Timing(const Scheduler& clock)
    : clock(clock)
{
}

void Timing::start(const QString& label)
{
    {
        QMutexLocker locked(&lock);
        origin = clock.now();
    }
    writeLine(QStringLiteral("+0 ms ") + label);
}

void Timing::mark(const QString& label)
{
    // The clock is read before the lock, so a mark counts from when it was asked for.
    const Scheduler::Duration reading = clock.now();
    Scheduler::Duration start;
    {
        QMutexLocker locked(&lock);
        if (!origin)
            origin = clock.now();
        start = *origin;
    }
    // A count that began after the reading (first use, or a start in between) shows 0.
    const double elapsed = reading > start ? double((reading - start).count()) / 1'000'000.0 : 0.0;
    char milliseconds[32];
    std::snprintf(milliseconds, sizeof milliseconds, "%.0f", elapsed);
    writeLine(QStringLiteral("+%1 ms %2").arg(QLatin1String(milliseconds), label));
}

void Timing::markCaptured(qint64 pngByteCount)
{
    mark(QStringLiteral("captured, %1 KB").arg(pngByteCount / 1024));
}

void Timing::markDeliver(const QString& kindName)
{
    mark(QStringLiteral("deliver ") + kindName);
}

void Timing::markFront(bool front)
{
    mark(front ? QStringLiteral("front true") : QStringLiteral("front false"));
}

void Timing::markHeld(quint64 modifierFlags)
{
    mark(QStringLiteral("held %1").arg(modifierFlags));
}

void Timing::markMessageBox(const QString& searchResult)
{
    mark(QStringLiteral("message box ") + searchResult);
}

} // namespace quorvel
