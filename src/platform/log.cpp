#include "platform/log.h"

#include <QMutexLocker>

namespace quorvel {

Q_LOGGING_CATEGORY(logHandoff, "app.quorvel.handoff")
Q_LOGGING_CATEGORY(logInput, "app.quorvel.input")
Q_LOGGING_CATEGORY(logTiming, "app.quorvel.timing")
Q_LOGGING_CATEGORY(logUpdates, "app.quorvel.updates")
Q_LOGGING_CATEGORY(logStorage, "app.quorvel.storage")

LogStore::LogStore(qsizetype capacity)
    : capacity(capacity)
{
}

void LogStore::append(LogEntry entry)
{
    QMutexLocker lock(&mutex);
    kept.push_back(std::move(entry));
    while (qsizetype(kept.size()) > capacity)
        kept.pop_front();
}

QList<LogEntry> LogStore::entries(const QDateTime& since, const QString& category) const
{
    QMutexLocker lock(&mutex);
    QList<LogEntry> result;
    for (const auto& entry : kept) {
        if (since.isValid() && entry.time < since)
            continue;
        if (!category.isEmpty() && entry.category != category)
            continue;
        result.append(entry);
    }
    return result;
}

void LogStore::clear()
{
    QMutexLocker lock(&mutex);
    kept.clear();
}

LogStore& LogStore::process()
{
    static LogStore store;
    return store;
}

namespace {

QtMessageHandler previousHandler = nullptr;

void keepAndForward(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    const QString category = QString::fromUtf8(context.category ? context.category : "");
    if (category.startsWith(QLatin1String(LogStore::subsystem) + QLatin1Char('.')))
        LogStore::process().append({QDateTime::currentDateTimeUtc(), category, message});
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

void LogStore::install()
{
    static const bool installed = [] {
        previousHandler = qInstallMessageHandler(keepAndForward);
        return true;
    }();
    Q_UNUSED(installed)
}

} // namespace quorvel
