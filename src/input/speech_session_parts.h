#pragma once

#include "input/speech_listening.h"
#include "platform/audio_input.h"

#include <QString>

#include <memory>
#include <span>

namespace quorvel {

class MicLevel;
class Recognition;

// The microphone of one listening: what it hears goes to the level meter and on to the
// recogniser; closing it empties the meter.
class SessionMicrophone {
public:
    SessionMicrophone(AudioInput& audio, MicLevel& level);
    ~SessionMicrophone();

    // False, with the device's own message in `error`, when it does not open.
    bool open(std::function<void(std::span<const float>)> recipient, QString& error);
    void close();

private:
    AudioInput& audio;
    MicLevel& level;
    std::unique_ptr<AudioCapture> capture;
};

// The caller's two callbacks: the end is told once, and neither after they are dropped.
class SessionCallbacks {
public:
    void set(SpeechListening::UpdateHandler onUpdate, SpeechListening::EndHandler onEnd);
    void update(const QString& text) const;
    void end(const SpeechResult& result);
    void drop();

private:
    SpeechListening::UpdateHandler onUpdate;
    SpeechListening::EndHandler onEnd;
};

// Destroys the recognition on a later turn of the main loop: the end of a listening may
// come from inside one of the recognition's own callbacks, not under its feet.
void retireRecognition(std::unique_ptr<Recognition> recognition);

} // namespace quorvel
