#include "history.h"

#include "model/handoffs_folder.h"
#include "model/preferences.h"
#include "platform/private_files.h"
#include "platform/scheduler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <algorithm>

namespace quorvel {

namespace {

const QString hiddenText = QStringLiteral("Hidden, it looked private");
constexpr qint64 prunedHandoffSecondsWithoutHistory = 60 * 60;

QString standardized(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

bool names(const HistoryEntry& entry, const QString& standardizedPath)
{
    if (entry.path && standardized(*entry.path) == standardizedPath)
        return true;
    return entry.paths && std::any_of(entry.paths->begin(), entry.paths->end(), [&](const QString& each) {
               return standardized(each) == standardizedPath;
           });
}

QList<QUrl> existingFiles(const QStringList& paths)
{
    QList<QUrl> files;
    for (const QString& path : paths)
        if (QFileInfo::exists(path))
            files.append(QUrl::fromLocalFile(path));
    return files;
}

// A link is kept without its query, which often carries more than the page.
QString linkText(const QString& title, const QString& address)
{
    const QString page = address.section(QLatin1Char('?'), 0, 0);
    return title.isEmpty() ? page : title + QLatin1Char('\n') + page;
}

std::optional<Payload> pictureFromFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    QImage image;
    if (!image.loadFromData(bytes))
        return std::nullopt;
    return Payload::Image{bytes, QSizeF(image.size()), QFileInfo(path).completeBaseName()};
}

} // namespace

History::History(const Preferences& preferences, const Scheduler& clock, const VideoProbe& videoProbe, Hooks hooks,
                 QString filePath, QObject* parent)
    : QObject(parent)
    , preferences(preferences)
    , clock(clock)
    , videoProbe(videoProbe)
    , hooks(std::move(hooks))
    , filePath(std::move(filePath))
{
    load();
    pruneOld(clock.currentDateTime());
    setPrivateAttributes(QUrl::fromLocalFile(this->filePath), 0600);
}

QString History::historyFilePath()
{
    const QString folder =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)).filePath(QStringLiteral("Quorvel"));
    makePrivateFolder(folder);
    return QDir(folder).filePath(QStringLiteral("history.json"));
}

void History::load()
{
    QFile file(filePath);
    if (!file.exists())
        return;
    QJsonParseError error{};
    const QJsonDocument document =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll(), &error) : QJsonDocument();
    fileIsDamaged = error.error != QJsonParseError::NoError || !document.isArray();
    // One entry that does not read costs that entry only.
    QList<HistoryEntry> read;
    for (const QJsonValue& element : document.array()) {
        if (const auto entry = HistoryEntry::fromJson(element))
            read.append(*entry);
        else
            fileIsDamaged = true;
    }
    list = read;
}

void History::setEntries(QList<HistoryEntry> entries)
{
    list = std::move(entries);
    Q_EMIT entriesChanged();
}

void History::save()
{
    QJsonArray array;
    for (const HistoryEntry& entry : std::as_const(list))
        array.append(entry.toJson());
    if (fileIsDamaged) {
        setDamagedFileAside(filePath);
        fileIsDamaged = false;
    }
    writePrivateFileAtomically(filePath, QJsonDocument(array).toJson(QJsonDocument::Compact));
    setPrivateAttributes(QUrl::fromLocalFile(filePath), 0600);
}

HistoryEntry History::entryFor(const Payload& payload, const std::optional<QString>& target, const QString& outcome,
                               const QDateTime& now) const
{
    HistoryEntry entry;
    entry.id = QUuid::createUuid();
    entry.date = now;
    entry.kind = payload.kindName();
    entry.detail = payload.summary(videoProbe);
    entry.target = target;
    entry.outcome = outcome;
    const auto isPrivate = [this](const QString& text) { return hooks.isPrivateText && hooks.isPrivateText(text); };
    std::visit(
        [&](const auto& item) {
            using Case = std::decay_t<decltype(item)>;
            if constexpr (std::is_same_v<Case, Payload::Image>) {
                const auto saved = HandoffsFolder::save(item.png, payload.fileBaseName(now), QStringLiteral("png"));
                if (saved)
                    entry.path = saved->toLocalFile();
            } else if constexpr (std::is_same_v<Case, Payload::Video> || std::is_same_v<Case, Payload::File>) {
                entry.path = item.url.toLocalFile();
            } else if constexpr (std::is_same_v<Case, Payload::Files>) {
                QStringList paths;
                for (const QUrl& url : item.urls)
                    paths.append(url.toLocalFile());
                entry.paths = paths;
            } else if constexpr (std::is_same_v<Case, Payload::Text>) {
                entry.text = isPrivate(item.text) ? hiddenText : item.text;
            } else if constexpr (std::is_same_v<Case, Payload::Link>) {
                entry.text = isPrivate(item.url) ? hiddenText : linkText(item.title, item.url);
            }
        },
        payload.value());
    return entry;
}

void History::add(const Payload& payload, const std::optional<QString>& target, const QString& outcome)
{
    if (!preferences.keepHistory())
        return;
    QList<HistoryEntry> entries = list;
    entries.prepend(entryFor(payload, target, outcome, clock.currentDateTime()));
    const QList<HistoryEntry> dropped = entries.mid(maxEntries);
    entries = entries.first(std::min(entries.size(), maxEntries));
    setEntries(entries);
    for (const HistoryEntry& entry : dropped)
        removeUnusedFile(entry.path);
    save();
}

void History::markLastUndone()
{
    if (list.isEmpty())
        return;
    QList<HistoryEntry> entries = list;
    entries.first().outcome = QStringLiteral("Undone");
    setEntries(entries);
    save();
}

void History::pruneOld(const QDateTime& now)
{
    const QDateTime cutOff = now.addSecs(-keptSeconds);
    QList<HistoryEntry> kept;
    std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
                 [&](const HistoryEntry& entry) { return entry.date >= cutOff; });
    if (kept.size() == list.size())
        return;
    setEntries(kept);
    save();
}

void History::remove(const HistoryEntry& entry)
{
    // The entry may be one of the list's own, which the change below frees.
    const QUuid id = entry.id;
    const std::optional<QString> path = entry.path;
    QList<HistoryEntry> entries = list;
    entries.removeIf([&](const HistoryEntry& each) { return each.id == id; });
    setEntries(entries);
    removeUnusedFile(path);
    save();
}

void History::removeUnusedFile(const std::optional<QString>& path) const
{
    // A picture sent again, or a recording sent twice, is named by more than one entry.
    if (!path || !HandoffsFolder::contains(*path))
        return;
    const QString file = standardized(*path);
    if (std::none_of(list.begin(), list.end(), [&](const HistoryEntry& entry) { return names(entry, file); }))
        HandoffsFolder::removeFile(file);
}

void History::clearAll()
{
    if (hooks.isRecording && hooks.isRecording()) {
        // The movie being recorded lies in the same folder and must survive.
        for (const HistoryEntry& entry : std::as_const(list))
            if (entry.path)
                HandoffsFolder::removeFile(*entry.path);
    } else {
        HandoffsFolder::removeAll();
    }
    setEntries({});
    save();
}

int History::countSince(const QString& kind, const QDateTime& since) const
{
    return int(std::count_if(list.begin(), list.end(),
                             [&](const HistoryEntry& entry) { return entry.kind == kind && entry.date >= since; }));
}

std::optional<Payload> History::payloadForEntry(const HistoryEntry& entry) const
{
    if (entry.text)
        return Payload::Text{*entry.text};
    if (entry.paths) {
        const QList<QUrl> files = existingFiles(*entry.paths);
        if (files.isEmpty())
            return std::nullopt;
        if (files.size() == 1)
            return hooks.handOverFiles(files.first());
        return Payload::Files{files};
    }
    if (!entry.path || !QFileInfo::exists(*entry.path))
        return std::nullopt;
    if (entry.kind == QLatin1String("Screenshot"))
        if (auto picture = pictureFromFile(*entry.path))
            return picture;
    return hooks.handOverFiles(QUrl::fromLocalFile(*entry.path));
}

void History::pruneAtStart()
{
    const QDateTime now = clock.currentDateTime();
    pruneOld(now);
    HandoffsFolder::prune(now, std::nullopt,
                          double(preferences.keepHistory() ? keptSeconds : prunedHandoffSecondsWithoutHistory));
}

} // namespace quorvel
