#include "delivery/save_folder_writer.h"

#include "delivery/save_folder_link.h"
#include "model/file_names.h"
#include "model/localized_text.h"

#include <QFileInfo>

namespace quorvel {

namespace {

using Written = std::variant<QList<SavedFile>, SaveFailure>;

struct SplitName {
    QString base;
    QString extension;
};

// "clip.mp4" → "clip" and "mp4"; a leading point starts no extension (".profile").
SplitName splitFileName(const QString& fileName)
{
    const qsizetype point = fileName.lastIndexOf(QLatin1Char('.'));
    if (point <= 0 || point == fileName.size() - 1)
        return {fileName, QString()};
    return {fileName.left(point), fileName.mid(point + 1)};
}

Written single(const SaveOutcome& outcome)
{
    if (const auto* failure = std::get_if<SaveFailure>(&outcome))
        return *failure;
    return QList<SavedFile>{std::get<SavedFile>(outcome)};
}

QString sourcePath(const QUrl& url)
{
    return url.isLocalFile() ? url.toLocalFile() : QString();
}

Written copyUnderOwnName(const QString& folder, const QUrl& source, const std::optional<QString>& name = {})
{
    const QString path = sourcePath(source);
    if (path.isEmpty())
        return SaveFailure{SaveFailure::Kind::unreadable, source.toDisplayString(),
                           localizedText(QStringLiteral("It is not a file on this computer."))};
    const SplitName own = splitFileName(QFileInfo(path).fileName());
    return single(copyAsNewFile(folder, name.value_or(own.base), own.extension, path));
}

// Recordings of the application's own recorder get a name that says what they are,
// unless they already carry one of ours.
std::optional<QString> recordingName(const Payload::Video& video, const std::optional<QString>& appName,
                                     const QDateTime& date)
{
    const QString ownBase = splitFileName(QFileInfo(sourcePath(video.url)).fileName()).base;
    if (!video.ownedByApp || ownBase.startsWith(QLatin1String("Quorvel")))
        return std::nullopt;
    return defaultFileName(appName, date, true);
}

struct ItemWriter {
    const QString& folder;
    const std::optional<QString>& appName;
    const QDateTime& date;
    const std::optional<QString>& baseName;

    Written operator()(const Payload::Image& image) const
    {
        const QString base = image.name && !image.name->isEmpty() ? *image.name : defaultFileName(appName, date, false);
        return single(saveNewFile(folder, base, QStringLiteral("png"), image.png));
    }
    Written operator()(const Payload::Video& video) const
    {
        return copyUnderOwnName(folder, video.url, recordingName(video, appName, date));
    }
    Written operator()(const Payload::File& file) const { return copyUnderOwnName(folder, file.url); }
    Written operator()(const Payload::Files& files) const
    {
        QList<SavedFile> saved;
        for (const QUrl& url : files.urls) {
            const Written one = copyUnderOwnName(folder, url);
            if (const auto* failure = std::get_if<SaveFailure>(&one))
                return *failure;
            saved += std::get<QList<SavedFile>>(one);
        }
        return saved;
    }
    Written operator()(const Payload::Text& text) const
    {
        return single(saveNewFile(folder, baseName.value_or(defaultFileName(appName, date, false)),
                                  QStringLiteral("txt"), text.text.toUtf8()));
    }
    Written operator()(const Payload::Link& link) const
    {
        const std::optional<QString> host = linkHost(link.url);
        const QString base = baseName.value_or(defaultFileName(host ? host : appName, date, false));
        return single(saveNewFile(folder, base, QStringLiteral("desktop"), webLinkEntry(link.title, link.url)));
    }
};

} // namespace

Written writePayload(const Payload& payload, const QString& folder, const std::optional<QString>& appName,
                     const QDateTime& date, const std::optional<QString>& baseName)
{
    return std::visit(ItemWriter{folder, appName, date, baseName}, payload.value());
}

SaveResult savePayloads(const QList<Payload>& payloads, const QUrl& folder, const std::optional<QString>& appName,
                        const QDateTime& date)
{
    SaveResult result;
    std::optional<QString> baseName;
    for (const Payload& payload : payloads) {
        const bool isText = std::holds_alternative<Payload::Text>(payload.value());
        const Written written =
            writePayload(payload, folder.toLocalFile(), appName, date, isText ? baseName : std::nullopt);
        if (const auto* failure = std::get_if<SaveFailure>(&written)) {
            if (!result.firstFailure)
                result.firstFailure = *failure;
            continue;
        }
        const auto& files = std::get<QList<SavedFile>>(written);
        for (const SavedFile& file : files)
            result.files.append(QUrl::fromLocalFile(file.path));
        if (!baseName && !isText && !files.isEmpty())
            baseName = files.first().baseName;
    }
    return result;
}

} // namespace quorvel
