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

    // Records until `stopping` is set and the sound reaches `pictureEnd` (microseconds after
    // `startMicros`, the wall clock when the picture began; negative until the last picture
    // is known), then writes what is left: the sound ends with the picture. A monitor gets
    // what an output renders ahead of playing it, so an output that had rendered ahead when
    // the recording began gives nothing until it has played that out (up to its whole
    // buffer, seconds); what it gives from then on comes as it is heard. So the first samples
    // are placed when they arrive, with silence before them, and the count of samples runs
    // on from there; the server's own stamps lie by up to that buffer at first.
    // Runs on a thread of its own; the failure, if any, is given back.
    std::optional<QString> run(const std::atomic<bool>& stopping, int64_t startMicros,
                               const std::atomic<int64_t>& pictureEnd);

private:
    SoundTrack() = default;
    // An empty frame of `samples` in the encoder's format; none when out of memory.
    Frame blankFrame(int samples) const;
    // Samples queued so far, counted from the movie's start.
    int64_t placed() const;
    bool queueSilence(int64_t samples);
    // Encodes whole frames from the queue; with `endAt` also the rest up to that sample
    // (what lies beyond it is dropped), then empties the encoder.
    bool encodeQueued(std::optional<int64_t> endAt = std::nullopt);

    Input source;
    Codec encoder;
    Resampler resampler;
    SampleQueue queued;
    MovieWriter* writer = nullptr;
    AVStream* stream = nullptr;
    int64_t nextPts = 0; // in samples
};

} // namespace quorvel::ffmpeg
