#pragma once

#include "platform/linux/ffmpeg_handles.h"
#include "platform/movie_frames.h"

#include <QObject>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace quorvel {

// A movie's pictures decoded with FFmpeg on a thread of their own, a few ahead of the one
// shown, converted to pictures ready to draw.
class FfmpegMovieFrames final : public MovieFrames {
public:
    ~FfmpegMovieFrames() override;

    double duration() const override { return length; }
    void seek(double seconds) override;
    std::optional<double> nextTime() const override;
    std::optional<Picture> takeUpTo(double seconds) override;
    bool exhausted() const override;
    QString error() const override;

private:
    friend class FfmpegMovieDecoders;
    FfmpegMovieFrames(ffmpeg::Input movie, ffmpeg::Codec decoder, int streamIndex);

    // The decoding thread's own.
    void decode();
    ffmpeg::Frame decodeNext();
    void restartAt(double seconds);
    double timeOf(const AVFrame& frame);
    Picture pictureOf(const AVFrame& frame);
    // False when a seek asked for since makes the picture stale.
    bool enqueue(Picture picture);
    void finishDecoding();
    void reportArrival();

    ffmpeg::Input movie;
    ffmpeg::Codec decoder;
    const AVStream& stream;
    ffmpeg::Packet packet;
    ffmpeg::Frame decoded;
    bool draining = false;
    double lastTime = 0;
    const double length;

    mutable std::mutex guard;
    std::condition_variable wakeDecoder;
    std::deque<Picture> pictures;
    std::optional<double> pendingSeek;
    bool ended = false;
    bool stopping = false;
    QString failure;

    // Arrivals are told through calls queued to this object, which drops them when it goes.
    QObject mainThread;
    std::thread decoding;
};

class FfmpegMovieDecoders final : public MovieDecoders {
public:
    std::unique_ptr<MovieFrames> open(const QString& path, QString& error) override;
};

} // namespace quorvel
