#include "history.h"

#include "model/handoffs_folder.h"
#include "platform/private_files.h"
#include "platform/scheduler.h"
#include "platform/test_run.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

namespace quorvel {

namespace {

QString dataFolder()
{
    if (isTestRun()) {
        if (const auto handoffs = HandoffsFolder::testOverride())
            return QFileInfo(handoffs->toLocalFile()).path();
    }
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString standardized(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool names(const HistoryEntry& entry, const QString& standardizedPath)
{
    if (entry.path && standardized(*entry.path) == standardizedPath)
        return true;
    return entry.paths && std::any_of(entry.paths->begin(), entry.paths->end(), [&](const QString& path) {
               return standardized(path) == standardizedPath;
           });
}

// Deletes the handoffs files of the dropped entries' `path`s that no kept entry names:
// sending an entry again reuses its file, so two entries can share one.
void removeHandoffsFilesNamedByNone(const QList<HistoryEntry>& dropped, const QList<HistoryEntry>& kept)
{
    for (const HistoryEntry& entry : dropped) {
        if (!entry.path)
            continue;
        const QString file = standardized(*entry.path);
        if (std::none_of(kept.begin(), kept.end(), [&](const HistoryEntry& other) { return names(other, file); }))
            HandoffsFolder::removeFile(*entry.path);
    }
}

} // namespace

History::History(const QString& filePath, const Scheduler& scheduler, Hooks hooks, QObject* parent)
    : QObject(parent)
    , file(filePath)
    , scheduler(scheduler)
    , hooks(std::move(hooks))
    , list(file.read())
{
    Q_ASSERT(this->hooks.isRecording);
    pruneOld(scheduler.currentDateTime());
}

QUrl History::historyFileURL()
{
    const QString folder = QDir(dataFolder()).filePath(QStringLiteral("Quorvel"));
    makePrivateFolder(folder);
    setPrivateAttributes(QUrl::fromLocalFile(folder), 0700);
    return QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("history.json")));
}

void History::markLastUndone()
{
    if (list.isEmpty())
        return;
    QList<HistoryEntry> changed = list;
    changed.first().outcome = QStringLiteral("Undone");
    change(std::move(changed));
}

void History::pruneOld(const QDateTime& now)
{
    const QDateTime cutOff = now.addSecs(-keptSeconds);
    QList<HistoryEntry> kept = list;
    const auto dropped = kept.removeIf([&](const HistoryEntry& entry) { return entry.date < cutOff; });
    if (dropped > 0)
        change(std::move(kept));
}

void History::save()
{
    file.write(list);
}

void History::remove(const HistoryEntry& entry)
{
    QList<HistoryEntry> kept = list;
    kept.removeIf([&](const HistoryEntry& stored) { return stored.id == entry.id; });
    removeHandoffsFilesNamedByNone({entry}, kept);
    change(std::move(kept));
}

void History::clearAll()
{
    if (hooks.isRecording()) {
        for (const HistoryEntry& entry : std::as_const(list)) {
            if (entry.path)
                HandoffsFolder::removeFile(*entry.path);
        }
    } else {
        HandoffsFolder::removeAll();
    }
    change({});
}

int History::countSince(const QString& kind, const QDateTime& since) const
{
    return int(std::count_if(list.begin(), list.end(), [&](const HistoryEntry& entry) {
        return entry.kind == kind && entry.date >= since;
    }));
}

void History::change(QList<HistoryEntry> entries)
{
    list = std::move(entries);
    save();
    Q_EMIT entriesChanged();
}


} // namespace quorvel
