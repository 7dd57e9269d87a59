#pragma once

#include "platform/linux/ffmpeg_handles.h"

#include <QImage>
#include <QString>

namespace quorvel::ffmpeg {

// A local movie file opened for reading, with its streams found; none when it is no movie.
// Only the common movie and sound containers are opened: a path never reaches a network
// protocol or an exotic demuxer.
Input openMovie(const QString& path);

// A decoder of the stream; none when the codec is missing.
Codec openDecoder(const AVStream& stream);

// The frame as it is meant to be seen (pixel aspect and display turn applied), scaled down
// to fit `bounds`.
QImage toImage(const AVFrame& frame, const AVStream& stream, QSize bounds);

// Seconds from the stream's start to `timestamp`, in the stream's time base.
double secondsOf(const AVStream& stream, int64_t timestamp);
// The timestamp, in the stream's time base, `seconds` after the stream's start.
int64_t timestampOf(const AVStream& stream, double seconds);

} // namespace quorvel::ffmpeg
