#pragma once

#include "model/history_entry.h"
#include "model/payload.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace quorvel {

class Preferences;
class Scheduler;
class VideoProbe;

// The sends of the last seven days, newest first, at most 500, kept in "history.json" in
// the application's data folder and written again after every change. A file that reads
// only in part keeps its readable entries, and before it is first replaced it is set
// aside beside the new one.
class History : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<quorvel::HistoryEntry> entries READ entries NOTIFY entriesChanged)
public:
    static constexpr qsizetype maxEntries = 500;
    static constexpr qint64 keptSeconds = 7 * 24 * 60 * 60;

    // What the history needs of higher parts; the application shell connects them.
    struct Hooks {
        // Whether a text must not be kept: it came from a clipboard marked private, or it
        // looks like a secret.
        std::function<bool(const QString& text)> isPrivateText;
        // Whether a screen recording runs, whose movie is being written to the Handoffs folder.
        std::function<bool()> isRecording;
        // The payload that sends one file on again.
        std::function<Payload(const QUrl& file)> handOverFiles;
    };

    // Loads the file and drops what is older than seven days.
    History(const Preferences& preferences, const Scheduler& clock, const VideoProbe& videoProbe, Hooks hooks,
            QString filePath = historyFilePath(), QObject* parent = nullptr);

    // "history.json" in the folder "Quorvel" of the user's data folder, which is made
    // private again each time.
    static QString historyFilePath();

    const QList<HistoryEntry>& entries() const { return list; }

    // Records a send while the history is kept.
    void add(const Payload& payload, const std::optional<QString>& target, const QString& outcome);
    void markLastUndone();
    void pruneOld(const QDateTime& now);
    void save();
    // Removes the entry, and its file in the Handoffs folder unless another entry names it.
    void remove(const HistoryEntry& entry);
    // Empties the history and the Handoffs folder, sparing a recording in progress.
    void clearAll();
    // The entries of exactly this kind made at or after `since`.
    int countSince(const QString& kind, const QDateTime& since) const;
    // What copying or sending the entry again carries.
    std::optional<Payload> payloadForEntry(const HistoryEntry& entry) const;
    // At launch and every hour: old entries, and old files of the Handoffs folder.
    void pruneAtStart();

Q_SIGNALS:
    void entriesChanged();

private:
    void load();
    void setEntries(QList<HistoryEntry> entries);
    HistoryEntry entryFor(const Payload& payload, const std::optional<QString>& target, const QString& outcome,
                          const QDateTime& now) const;
    // Deletes a file of the Handoffs folder that no entry names any more.
    void removeUnusedFile(const std::optional<QString>& path) const;

    const Preferences& preferences;
    const Scheduler& clock;
    const VideoProbe& videoProbe;
    Hooks hooks;
    QString filePath;
    QList<HistoryEntry> list;
    bool fileIsDamaged = false; // what is on disk did not read whole and is not set aside yet
};

} // namespace quorvel
