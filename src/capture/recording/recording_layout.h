#pragma once

#include "model/settings/capture_choices.h"

#include <QDateTime>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QUuid>

namespace quorvel {

// A recording area narrower or lower than this many points is refused.
constexpr qreal minimumRecordingSide = 16;

// The longest side a movie of `quality` may have, in pixels.
int longSideCap(VideoQuality quality);
int framesPerSecond(VideoQuality quality);

// The movie's frame size for an area of `area` points on a screen of `backingScale`
// pixels per point: the screen's own density, shrunk to the quality's cap, each side even.
struct RecordingSize {
    QSize pixels;
    qreal scale = 1;
    bool scalesToFit = false; // the area has more pixels than the cap allows
};
RecordingSize recordingSize(QSizeF area, qreal backingScale, VideoQuality quality);

// `area` (global points, y up) in the top-left coordinates of the screen whose frame is
// `screenFrame`.
QRectF recordingSourceRect(const QRectF& area, const QRectF& screenFrame);

// "Recording-2026-12-15T08-56-18Z-1A2B3C.mp4" for a recording started at `start`.
QString recordingFileName(const QDateTime& start, const QUuid& id);

} // namespace quorvel
