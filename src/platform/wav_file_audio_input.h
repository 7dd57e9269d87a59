#pragma once

#include "platform/audio_input.h"

#include <QString>

#include <atomic>
#include <vector>

namespace quorvel {

// A microphone that hears a recorded WAV file (16-bit or 32-bit float PCM, any rate and
// channel count), then a second of silence, then nothing: speech can be recognised end to
// end on a machine without a microphone. Without a readable file there is no microphone.
class WavFileAudioInput final : public AudioInput {
public:
    explicit WavFileAudioInput(const QString& path);

    bool hasMicrophone() const override { return !samples.empty(); }
    std::unique_ptr<AudioCapture> start(SampleSink sink, QString& error) override;

    // The whole file and the silence after it were delivered.
    bool isDrained() const { return drained; }
    // What was wrong with the file, when it gave no samples.
    QString problem() const { return readProblem; }

private:
    class Playback;

    std::vector<float> samples; // 16 kHz mono, silence included
    QString readProblem;
    std::atomic<bool> drained{false};
};

} // namespace quorvel
