#pragma once

#include "model/history/history_entry.h"
#include "services/build_facts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace quorvel {

class AgentRegistry;
class Defaults;
class History;
class LogStore;
class Permissions;
class Preferences;
struct LogEntry;

// The system as the diagnostics text names it.
struct SystemDescription {
    QString distribution; // "Debian GNU/Linux 12 (bookworm)"
    QString desktop; // "GNOME"; empty when the session does not say
    QString session; // "X11" or "Wayland"; empty when unknown
    QString locale; // "en_US"

    static SystemDescription ofThisSystem();
    // "Debian GNU/Linux 12 (bookworm), GNOME, X11, en_US"
    QString line() const;
};

// Everything the diagnostics text is made of, read at the moment it is made.
struct DiagnosticsSources {
    BuildFacts build;
    SystemDescription system;
    bool screenRecording = false;
    bool accessibility = false;
    bool microphone = false;
    bool speech = false;
    QStringList settings; // the lines of `settingsSummary`
    QVariant updatesTrail; // what "updates.trail" holds: a list of lines, or anything else
    QList<HistoryEntry> history; // in the history's order
    const LogStore* log = nullptr; // none: the log could not be read

    static DiagnosticsSources gather(const Preferences& preferences, const AgentRegistry& registry,
                                     const Permissions& permissions, const Defaults& defaults, const History& history,
                                     const LogStore* log);
};

// The plain English text a problem report carries: versions, system, permissions, a
// summary of the settings, the update trail, the last sends without what was in them and
// the application's log of the last two hours. Dates in UTC.
QString diagnosticsReport(const QDateTime& now, const DiagnosticsSources& sources);

// The five settings lines: usual place, apps, prompts, input and privacy.
QStringList settingsSummary(const Preferences& preferences, const QStringList& sendableNames);

// The log section: the application's messages since `since`, oldest first, at most the
// newest 400; never empty.
QStringList recentLogLines(const LogStore* log, const QDateTime& since);
// "HH:mm:ss [category] message", the time of day in UTC.
QString logLine(const LogEntry& entry);

} // namespace quorvel
