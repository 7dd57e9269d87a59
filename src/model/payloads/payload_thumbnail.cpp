#include "model/payloads/file_details.h"
#include "model/payloads/payload.h"
#include "model/payloads/payload_icons.h"

#include <QImageReader>
#include <QMimeDatabase>
#include <algorithm>

namespace quorvel {

namespace {

constexpr int largestThumbnailSide = 1000;

// Judged by the name's extension alone, as the file is not opened to tell.
enum class FileType { image, movie, other };

FileType typeOf(const QUrl& url)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension);
    if (type.name().startsWith(QLatin1String("image/")))
        return FileType::image;
    if (type.name().startsWith(QLatin1String("video/")))
        return FileType::movie;
    return FileType::other;
}

std::optional<QImage> readImage(const QUrl& url)
{
    QImageReader reader(url.toLocalFile());
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    return image.isNull() ? std::nullopt : std::optional(image);
}

std::optional<QImage> unlessNull(const QImage& image)
{
    return image.isNull() ? std::nullopt : std::optional(image);
}

std::optional<QImage> fileThumbnail(const QUrl& url, const VideoProbe& videoProbe)
{
    switch (typeOf(url)) {
    case FileType::image:
        if (auto picture = readImage(url))
            return picture;
        break;
    case FileType::movie:
        if (auto frame = unlessNull(videoThumbnail(videoProbe, url)))
            return frame;
        break;
    case FileType::other:
        break;
    }
    return fileIcon({url.toLocalFile()});
}

std::optional<QImage> filesThumbnail(const QList<QUrl>& urls)
{
    const bool allPictures = !urls.isEmpty() &&
        std::all_of(urls.cbegin(), urls.cend(), [](const QUrl& url) { return typeOf(url) == FileType::image; });
    if (allPictures)
        if (auto picture = readImage(urls.first()))
            return picture;
    QStringList paths;
    for (const QUrl& url : urls)
        paths << url.toLocalFile();
    return fileIcon(paths);
}

} // namespace

std::optional<QImage> Payload::thumbnail(const ThumbnailSources& sources) const
{
    if (const auto* image = std::get_if<Image>(&item))
        return sources.makeThumbnail ? unlessNull(sources.makeThumbnail(image->png, largestThumbnailSide))
                                     : std::nullopt;
    if (const auto* video = std::get_if<Video>(&item))
        return unlessNull(videoThumbnail(sources.videoProbe, video->url));
    if (const auto* file = std::get_if<File>(&item))
        return fileThumbnail(file->url, sources.videoProbe);
    if (const auto* files = std::get_if<Files>(&item))
        return filesThumbnail(files->urls);
    return std::nullopt;
}

} // namespace quorvel
