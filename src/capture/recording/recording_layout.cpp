#include "capture/recording/recording_layout.h"

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

int evenPixels(qreal points, qreal scale)
{
    const auto rounded = static_cast<long long>(std::round(points * scale));
    return int(std::max(2LL, rounded - rounded % 2));
}

} // namespace

int longSideCap(VideoQuality quality)
{
    switch (quality) {
    case VideoQuality::full:
        return 3840;
    case VideoQuality::balanced:
        return 1920;
    case VideoQuality::light:
        return 1280;
    }
    Q_UNREACHABLE();
}

int framesPerSecond(VideoQuality quality)
{
    return quality == VideoQuality::light ? 15 : 30;
}

RecordingSize recordingSize(QSizeF area, qreal backingScale, VideoQuality quality)
{
    const qreal longSide = std::max(area.width(), area.height());
    const qreal cap = longSideCap(quality);
    const qreal scale = std::min(backingScale, cap / std::max<qreal>(1, longSide));
    return {QSize(evenPixels(area.width(), scale), evenPixels(area.height(), scale)), scale,
            longSide * backingScale > cap};
}

QRectF recordingSourceRect(const QRectF& area, const QRectF& screenFrame)
{
    return {area.left() - screenFrame.left(), screenFrame.bottom() - area.bottom(), area.width(), area.height()};
}

QString recordingFileName(const QDateTime& start, const QUuid& id)
{
    const QString date = start.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ssZ")).replace(u':', u'-');
    const QString unique = id.toString(QUuid::WithoutBraces).toUpper().left(6);
    return QStringLiteral("Recording-%1-%2.mp4").arg(date, unique);
}

} // namespace quorvel
