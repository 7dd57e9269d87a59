#pragma once

#include "input/speech_problem.h"

#include <functional>

namespace quorvel {

class AudioInput;
class MicLevel;
class Scheduler;
class SpeechRecognizer;

// What a listening needs of the desktop: the microphone, the engine, time and the meter.
struct SpeechServices {
    AudioInput& audio;
    SpeechRecognizer& recognizer;
    Scheduler& scheduler;
    MicLevel& micLevel;
};

// One listening to the microphone, turned into text on this machine. Made for one
// listening, started once, ended by itself, by stop or by cancel. Main thread only, and
// both callbacks come on the main thread.
class SpeechListening {
public:
    // The whole text heard so far, never a piece to append.
    using UpdateHandler = std::function<void(const QString& text)>;
    // At most once, never after cancel.
    using EndHandler = std::function<void(const SpeechResult& result)>;

    virtual ~SpeechListening() = default;

    // Starts listening in `locale` (a BCP-47 identifier). A returned problem means that no
    // audio is taken and no callback follows; the caller drops the object.
    virtual std::optional<SpeechProblem> start(const QString& locale, UpdateHandler onUpdate, EndHandler onEnd) = 0;
    // Stops taking audio; `onEnd` follows with what was heard, within a fallback time.
    virtual void stop() = 0;
    // Stops at once and drops both callbacks.
    virtual void cancel() = 0;
    // Runs `handler` once the microphone hears, which a listener that loads its model first
    // does a while after `start`; at once by a listener that hears from its start. Never
    // after the listening ended.
    virtual void whenHearing(std::function<void()> handler) { handler(); }
};

} // namespace quorvel
