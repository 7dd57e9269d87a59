#include "model/history/history.h"

#include "model/history/handoffs_folder.h"
#include "model/settings/preferences.h"
#include "platform/private_files.h"
#include "platform/scheduler.h"
#include "platform/test_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>

#include <algorithm>

namespace quorvel {

namespace {

const QString hiddenText = QStringLiteral("Hidden, it looked private");
constexpr qint64 unkeptHandoffsSeconds = 3600;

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

// A handoffs file that a new entry names lives as long as that entry: sending again
// reuses the file as it is, and the folder is pruned by the files' own dates.
void keepForNewEntry(const QString& path, const QDateTime& date)
{
    if (!HandoffsFolder::contains(path) || !QFileInfo(path).isFile())
        return;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        file.setFileTime(date, QFileDevice::FileModificationTime);
}

// The address of a page up to its query, which may carry what the page was asked.
QString addressWithoutQuery(const QString& address)
{
    const qsizetype query = address.indexOf(QLatin1Char('?'));
    return query < 0 ? address : address.left(query);
}

std::optional<Payload> pictureAt(const QString& path)
{
    // The path comes from the stored history: whatever now has the name must not keep us waiting.
    const StoredFileRead file = readStoredFile(path);
    if (file.status != StoredFileRead::Status::read)
        return std::nullopt;
    const QByteArray& bytes = file.bytes;
    const QImage picture = QImage::fromData(bytes);
    if (picture.isNull())
        return std::nullopt;
    return Payload(Payload::Image{bytes, QSizeF(picture.size()), QFileInfo(path).completeBaseName()});
}

} // namespace

History::History(const QString& filePath, const Scheduler& scheduler, const VideoProbe& videoProbe,
                 const Preferences& preferences, Hooks hooks, QObject* parent)
    : QObject(parent)
    , file(filePath)
    , scheduler(scheduler)
    , videoProbe(videoProbe)
    , preferences(preferences)
    , hooks(std::move(hooks))
    , list(file.read())
{
    Q_ASSERT(this->hooks.isPrivateText && this->hooks.handOverFiles && this->hooks.isRecording);
    pruneOld(scheduler.currentDateTime());
}

QUrl History::historyFileURL()
{
    const QString folder = QDir(dataFolder()).filePath(QStringLiteral("Quorvel"));
    makePrivateFolder(folder);
    setPrivateAttributes(QUrl::fromLocalFile(folder), 0700);
    return QUrl::fromLocalFile(QDir(folder).filePath(QStringLiteral("history.json")));
}

std::optional<QUuid> History::add(const Payload& payload, const std::optional<QString>& target, const QString& outcome)
{
    if (!preferences.keepHistory())
        return std::nullopt;
    HistoryEntry entry = entryFor(payload);
    const QUuid id = entry.id;
    entry.target = target;
    entry.outcome = outcome;
    if (entry.path)
        keepForNewEntry(*entry.path, entry.date);

    QList<HistoryEntry> kept = list;
    kept.prepend(std::move(entry));
    if (kept.size() > maximumEntries) {
        const QList<HistoryEntry> dropped = kept.mid(maximumEntries);
        kept.resize(maximumEntries);
        removeHandoffsFilesNamedByNone(dropped, kept);
    }
    change(std::move(kept));
    return id;
}

HistoryEntry History::entryFor(const Payload& payload)
{
    HistoryEntry entry;
    entry.date = scheduler.currentDateTime();
    entry.kind = payload.kindName();
    entry.detail = payload.summary(videoProbe);
    const Payload::Value& value = payload.value();
    if (const auto* image = std::get_if<Payload::Image>(&value)) {
        const auto saved = HandoffsFolder::save(image->png, payload.fileBaseName(entry.date), QStringLiteral("png"));
        if (saved)
            entry.path = saved->toLocalFile();
        else
            Q_EMIT keepingFailed();
    } else if (const auto* video = std::get_if<Payload::Video>(&value)) {
        entry.path = video->url.toLocalFile();
    } else if (const auto* oneFile = std::get_if<Payload::File>(&value)) {
        entry.path = oneFile->url.toLocalFile();
    } else if (const auto* files = std::get_if<Payload::Files>(&value)) {
        entry.paths = QStringList();
        for (const QUrl& url : files->urls)
            entry.paths->append(url.toLocalFile());
    } else if (const auto* text = std::get_if<Payload::Text>(&value)) {
        entry.text = hooks.isPrivateText(text->text) ? hiddenText : text->text;
    } else if (const auto* link = std::get_if<Payload::Link>(&value)) {
        const QString address = addressWithoutQuery(link->url);
        if (hooks.isPrivateText(link->url)) {
            // The detail line of a page is its address: hidden as well, or the secret
            // would be kept after all.
            entry.text = hiddenText;
            entry.detail = hiddenText;
        } else {
            entry.text = link->title.isEmpty() ? address : link->title + QLatin1Char('\n') + address;
        }
    }
    return entry;
}

void History::markLastUndone()
{
    if (list.isEmpty())
        return;
    QList<HistoryEntry> changed = list;
    changed.first().outcome = QStringLiteral("Undone");
    change(std::move(changed));
}

void History::markUndone(const QList<QUuid>& ids)
{
    QList<HistoryEntry> changed = list;
    bool any = false;
    for (HistoryEntry& entry : changed) {
        if (ids.contains(entry.id)) {
            entry.outcome = QStringLiteral("Undone");
            any = true;
        }
    }
    if (any)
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
    if (!file.write(list))
        Q_EMIT keepingFailed();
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
    return int(std::count_if(list.begin(), list.end(),
                             [&](const HistoryEntry& entry) { return entry.kind == kind && entry.date >= since; }));
}

std::optional<Payload> History::payloadForEntry(const HistoryEntry& entry) const
{
    if (entry.text)
        return Payload(Payload::Text{*entry.text});
    if (entry.paths) {
        QList<QUrl> existing;
        for (const QString& path : *entry.paths) {
            if (QFileInfo::exists(path))
                existing.append(QUrl::fromLocalFile(path));
        }
        if (existing.isEmpty())
            return std::nullopt;
        if (existing.size() == 1)
            return hooks.handOverFiles(existing.constFirst());
        return Payload(Payload::Files{existing});
    }
    if (!entry.path || !QFileInfo::exists(*entry.path))
        return std::nullopt;
    if (entry.kind == QLatin1String("Screenshot")) {
        if (auto picture = pictureAt(*entry.path))
            return picture;
    }
    return hooks.handOverFiles(QUrl::fromLocalFile(*entry.path));
}

void History::pruneAtStart(const QStringList& inUse)
{
    const QDateTime now = scheduler.currentDateTime();
    pruneOld(now);
    HandoffsFolder::prune(now, std::nullopt, double(preferences.keepHistory() ? keptSeconds : unkeptHandoffsSeconds),
                          inUse);
}

void History::change(QList<HistoryEntry> entries)
{
    list = std::move(entries);
    save();
    Q_EMIT entriesChanged();
}

} // namespace quorvel
