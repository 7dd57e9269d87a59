#include "flow.h"

#include <QMimeDatabase>

#include <algorithm>

namespace quorvel {

namespace {

bool namesMovie(const QUrl& file)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(file.toLocalFile(), QMimeDatabase::MatchExtension);
    if (type.name().startsWith(QLatin1String("video/")))
        return true;
    const QStringList ancestors = type.allAncestors();
    return std::any_of(ancestors.begin(), ancestors.end(),
                       [](const QString& ancestor) { return ancestor.startsWith(QLatin1String("video/")); });
}

} // namespace

Payload Flow::handOverFiles(const QUrl& file)
{
    if (namesMovie(file))
        return Payload::Video{file, false};
    return Payload::File{file};
}

} // namespace quorvel
