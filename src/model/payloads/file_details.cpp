#include "model/payloads/file_details.h"

#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {
constexpr double thumbnailTime = 0.2; // past a first frame that is often black
constexpr QSize thumbnailBounds(640, 640);
} // namespace

qint64 fileSize(const QUrl& file)
{
    const QFileInfo info(file.toLocalFile());
    return info.isFile() ? info.size() : 0;
}

QString lastPathComponent(const QUrl& file)
{
    return file.adjusted(QUrl::StripTrailingSlash).fileName();
}

QString byteCountText(qint64 bytes)
{
    return QLocale().formattedDataSize(bytes, 1, QLocale::DataSizeSIFormat);
}

QString durationText(double seconds)
{
    const double rounded = std::round(seconds);
    const qint64 whole = std::isfinite(rounded) && rounded > 0 ? qint64(std::min(rounded, 1e15)) : 0;
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QImage videoThumbnail(const VideoProbe& probe, const QUrl& movie)
{
    return probe.frameAt(movie.toLocalFile(), thumbnailTime, thumbnailBounds);
}

QString videoSummary(const VideoProbe& probe, const QUrl& movie)
{
    QString summary = byteCountText(fileSize(movie));
    const auto length = probe.duration(movie.toLocalFile());
    if (length && std::isfinite(*length) && *length > 0)
        summary += QStringLiteral(", ") + durationText(*length);
    return summary;
}

} // namespace quorvel
