#pragma once

#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QMutex>
#include <QString>

#include <deque>

namespace quorvel {

Q_DECLARE_LOGGING_CATEGORY(logHandoff)
Q_DECLARE_LOGGING_CATEGORY(logInput)
Q_DECLARE_LOGGING_CATEGORY(logTiming)
Q_DECLARE_LOGGING_CATEGORY(logUpdates)
// The application's own files: settings, history and the handoffs folder.
Q_DECLARE_LOGGING_CATEGORY(logStorage)

struct LogEntry {
    QDateTime time; // UTC
    QString category; // e.g. "app.quorvel.timing"
    QString text;
};

// Keeps the application's own log entries (categories under "app.quorvel") so that they
// can be read back later, for the diagnostics text. Thread-safe: any thread may log.
class LogStore {
public:
    static constexpr const char* subsystem = "app.quorvel";

    explicit LogStore(qsizetype capacity = 20000);

    void append(LogEntry entry);
    // Entries at or after `since`, oldest first; optionally of one category only.
    QList<LogEntry> entries(const QDateTime& since = {}, const QString& category = {}) const;
    void clear();

    // The store that the process's Qt message handler feeds. `install` chains to the
    // handler that was there before, so messages still reach the terminal.
    static LogStore& process();
    static void install();

private:
    mutable QMutex mutex;
    std::deque<LogEntry> kept;
    qsizetype capacity;
};

} // namespace quorvel
