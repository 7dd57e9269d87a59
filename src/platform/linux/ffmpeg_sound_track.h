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

    // Records until `stopping` is set, then writes what is left. The sound starts with the
    // picture: the first samples the server gives after the start are the movie's first,
    // and the count of samples runs on from there. The server's own time stamps are not
    // used: a monitor gets what an output renders ahead of playing it, and an output that
    // had rendered ahead when the recording began gives nothing for up to its whole buffer
    // (up to seconds), which placed by its stamps made the movie's sound start that late.
    // Runs on a thread of its own; the failure, if any, is given back.
    std::optional<QString> run(const std::atomic<bool>& stopping);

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
    int64_t nextPts = 0; // in samples
};

} // namespace quorvel::ffmpeg
