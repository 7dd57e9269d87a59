#pragma once

#include "model/history/history_entry.h"
#include "model/history/history_file.h"
#include "model/payloads/payload.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <functional>
#include <optional>

namespace quorvel {

class Preferences;
class Scheduler;
class VideoProbe;

// The history of sends, newest first: at most 500 entries, each kept for seven days, in
// "history.json" of the application's data folder, rewritten after every change. The
// application keeps one; used on the main thread only.
class History : public QObject {
    Q_OBJECT
    Q_PROPERTY(QList<quorvel::HistoryEntry> entries READ entries NOTIFY entriesChanged)

public:
    static constexpr int maximumEntries = 500;
    static constexpr qint64 keptSeconds = 7 * 24 * 3600;

    // What the history asks of the parts above the model; the application connects them.
    struct Hooks {
        // Whether a sent text must stay out of the file: one taken from a clipboard marked
        // private, or one that looks like a secret.
        std::function<bool(const QString& text)> isPrivateText;
        // The payload that hands one file over as it is: a movie or any other file.
        std::function<Payload(const QUrl& file)> handOverFiles;
        // Whether a screen recording runs; its movie lies in the handoffs folder.
        std::function<bool()> isRecording;
    };

    // Loads the file (entries that do not read are left out) and drops entries older than
    // seven days. Every hook must be set.
    History(const QString& filePath, const Scheduler& scheduler, const VideoProbe& videoProbe,
            const Preferences& preferences, Hooks hooks, QObject* parent = nullptr);

    // The history file of this user, in the folder "Quorvel" of the data folder, which is
    // made (private) on every call. In a test run it lies in the process's own folder in
    // the temporary folder instead, beside the test run's handoffs folder.
    static QUrl historyFileURL();

    const QList<HistoryEntry>& entries() const { return list; }

    // Records a send, newest first, while the history is kept: a picture is kept in the
    // handoffs folder, a private text is hidden, a link loses its query. The oldest entry
    // beyond 500 goes, with its file of the handoffs folder unless another entry names it.
    // Gives the new entry's id; none while the history is not kept.
    std::optional<QUuid> add(const Payload& payload, const std::optional<QString>& target, const QString& outcome);

    // The newest entry's outcome becomes "Undone".
    void markLastUndone();
    // The outcome of each of these entries that is still there becomes "Undone"; an entry
    // of a later send keeps its own.
    void markUndone(const QList<QUuid>& ids);
    // Drops the entries dated more than seven days before `now`; their files are left to
    // the age pruning of the handoffs folder.
    void pruneOld(const QDateTime& now);
    void save();
    // Removes the entry, and its file of the handoffs folder unless another entry still
    // names that file.
    void remove(const HistoryEntry& entry);
    // Empties the history and the handoffs folder; during a recording only the entries'
    // own files go, so the movie being recorded stays.
    void clearAll();
    // Entries of exactly this kind word dated at or after `since`.
    int countSince(const QString& kind, const QDateTime& since) const;
    // What to copy or send again: the text, the files that are still there, or the
    // picture; none when nothing of it is left.
    std::optional<Payload> payloadForEntry(const HistoryEntry& entry) const;
    // At launch and every hour: drops entries older than seven days and deletes the
    // handoffs files older than that, or than one hour while the history is not kept;
    // the files in `inUse` stay, since a send in progress still holds them.
    void pruneAtStart(const QStringList& inUse = {});

Q_SIGNALS:
    void entriesChanged();
    // The file could not be written, or a sent picture could not be kept: what the
    // history shows now will not all be there at the next start. The application tells
    // the user.
    void keepingFailed();

private:
    HistoryEntry entryFor(const Payload& payload);
    void change(QList<HistoryEntry> entries);

    HistoryFile file;
    const Scheduler& scheduler;
    const VideoProbe& videoProbe;
    const Preferences& preferences;
    const Hooks hooks;
    QList<HistoryEntry> list;
};

} // namespace quorvel
