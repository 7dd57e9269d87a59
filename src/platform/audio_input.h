#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <span>

namespace quorvel {

// Audio being taken from an input: stops when destroyed, and no samples arrive after the
// destructor returned.
class AudioCapture {
public:
    virtual ~AudioCapture() = default;
};

// The microphone. Samples always arrive as 16 kHz mono floats from -1 to 1, whatever the
// device gives, because that is what the recogniser takes and what the level meter reads.
class AudioInput {
public:
    static constexpr int sampleRate = 16000;
    using SampleSink = std::function<void(std::span<const float> samples)>;

    virtual ~AudioInput() = default;

    // Whether an input device exists that reports a sample rate and channels.
    virtual bool hasMicrophone() const = 0;
    // The name of the default input as the desktop shows it; none when it has none.
    virtual std::optional<QString> microphoneName() const { return std::nullopt; }
    // Starts taking audio; `sink` is called, in order, on whatever thread the device
    // delivers on. None, with the device's own message in `error`, when it cannot start.
    virtual std::unique_ptr<AudioCapture> start(SampleSink sink, QString& error) = 0;
};

} // namespace quorvel
