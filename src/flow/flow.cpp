#include "flow.h"

#include <QMimeDatabase>

#include <algorithm>

namespace quorvel {

namespace {

bool namesMovie(const QString& fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const auto isVideo = [](const QString& name) { return name.startsWith(QLatin1String("video/")); };
    const QStringList ancestors = type.allAncestors();
    return isVideo(type.name()) || std::any_of(ancestors.begin(), ancestors.end(), isVideo);
}

} // namespace

Payload Flow::handOverFiles(const QUrl& file)
{
    if (namesMovie(file.fileName()))
        return Payload::Video{file, false};
    return Payload::File{file};
}

} // namespace quorvel
