#pragma once

#include "platform/audio_input.h"

namespace quorvel {

// The desktop's default microphone through Qt Multimedia. It asks for 16 kHz mono floats
// and takes the device's own format where the device refuses that, mixing and resampling
// it. Samples arrive on the main thread.
class QtAudioInput final : public AudioInput {
public:
    bool hasMicrophone() const override;
    std::optional<QString> microphoneName() const override;
    std::unique_ptr<AudioCapture> start(SampleSink sink, QString& error) override;
};

} // namespace quorvel
