#pragma once

#include "platform/audio_input.h"

#include <QString>

#include <vector>

namespace quorvel::sim {

// A microphone that a test scripts: whether it exists, whether it starts, and the samples
// it hears (`speak` delivers them at once on the calling thread).
class SimAudioInput final : public AudioInput {
public:
    SimAudioInput();
    ~SimAudioInput() override;

    bool hasMicrophone() const override { return present; }
    std::optional<QString> microphoneName() const override
    {
        return present && !name.isEmpty() ? std::optional(name) : std::nullopt;
    }
    std::unique_ptr<AudioCapture> start(SampleSink sink, QString& error) override;

    // Scripting.
    void setPresent(bool exists) { present = exists; }
    void setName(const QString& shown) { name = shown; }
    void failStartWith(const QString& message) { startError = message; }
    void speak(const std::vector<float>& samples);
    bool isOpen() const;
    int timesOpened() const { return opened; }

private:
    class Capture;

    bool present = true;
    QString name;
    QString startError;
    int opened = 0;
    Capture* open = nullptr;
};

} // namespace quorvel::sim
