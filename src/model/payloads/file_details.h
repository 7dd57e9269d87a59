#pragma once

#include "platform/video_probe.h"

#include <QImage>
#include <QString>
#include <QUrl>

namespace quorvel {

// The size of a file in bytes; 0 when it cannot be read or is no file.
qint64 fileSize(const QUrl& file);

// The name of the file or folder an address points at, also when it ends in "/".
QString lastPathComponent(const QUrl& file);

// A byte count as file managers write it, e.g. "12.3 MB".
QString byteCountText(qint64 bytes);

// "1:05": whole minutes and the seconds left, rounded to the nearest second (halves away
// from zero); hours are not split off, and a negative time shows as 0:00.
QString durationText(double seconds);

// The frame at about 0.2 seconds, upright, within 640 × 640 pixels; null when none.
QImage videoThumbnail(const VideoProbe& probe, const QUrl& movie);

// "12.3 MB, 1:05": the file's size, and its length when it has one.
QString videoSummary(const VideoProbe& probe, const QUrl& movie);

} // namespace quorvel
