#pragma once

#include <QByteArray>

#include <optional>

namespace quorvel {

// A sound as 16-bit little-endian PCM samples, read from a RIFF WAVE file.
struct WavSound {
    int sampleRate = 0;
    int channels = 0;
    QByteArray samples; // interleaved, whole frames only

    friend bool operator==(const WavSound&, const WavSound&) = default;
};

// The sound of a WAVE file holding 16-bit PCM; none for anything else or a file cut short
// before its first sample.
std::optional<WavSound> readWav(const QByteArray& file);

} // namespace quorvel
