#pragma once

#include "platform/linux/ffmpeg_movie_writer.h"

#include <QString>

#include <atomic>
#include <memory>
#include <optional>

namespace quorvel::ffmpeg {

// The sound of a recording: one PulseAudio source (a microphone, or the monitor of the
// default output for the computer's sound) encoded as AAC into the movie.
class SoundTrack {
public:
    // The source that records what the default output plays.
    static QString computerSound();

    // Connects to the sound server, opens the encoder and adds the movie's sound stream.
    // None, with `error` set, when the source cannot be recorded.
    static std::unique_ptr<SoundTrack> open(const QString& source, MovieWriter& writer, QString& error);
    ~SoundTrack();

    // Records until `stopping` is set, then writes what is left. Samples are placed
    // against `startMicros` (the wall clock in microseconds when the picture began).
    // Runs on a thread of its own; the failure, if any, is given back.
    std::optional<QString> run(const std::atomic<bool>& stopping, int64_t startMicros);

private:
    SoundTrack() = default;
    bool encodeQueued(bool draining);

    Input source;
    Codec encoder;
    Resampler resampler;
    SampleQueue queued;
    Frame frame;
    MovieWriter* writer = nullptr;
    AVStream* stream = nullptr;
    int64_t nextPts = -1;
};

} // namespace quorvel::ffmpeg
