#include "input/speech_session_parts.h"

#include "input/mic_level.h"
#include "platform/main_queue.h"
#include "platform/speech_recognizer.h"

namespace quorvel {

SessionMicrophone::SessionMicrophone(AudioInput& audio, MicLevel& level)
    : audio(audio)
    , level(level)
{
}

SessionMicrophone::~SessionMicrophone()
{
    close();
}

bool SessionMicrophone::open(std::function<void(std::span<const float>)> recipient, QString& error)
{
    capture = audio.start(
        [meter = &level, recipient = std::move(recipient)](std::span<const float> samples) {
            meter->feed(samples);
            recipient(samples);
        },
        error);
    return capture != nullptr;
}

void SessionMicrophone::close()
{
    if (!capture)
        return;
    capture.reset();
    level.reset();
}

void SessionCallbacks::set(SpeechListening::UpdateHandler update, SpeechListening::EndHandler end)
{
    onUpdate = std::move(update);
    onEnd = std::move(end);
}

void SessionCallbacks::update(const QString& text) const
{
    if (onUpdate)
        onUpdate(text);
}

void SessionCallbacks::end(const SpeechResult& result)
{
    auto handler = std::exchange(onEnd, nullptr);
    onUpdate = nullptr;
    if (handler)
        handler(result);
}

void SessionCallbacks::drop()
{
    onUpdate = nullptr;
    onEnd = nullptr;
}

void retireRecognition(std::unique_ptr<Recognition> recognition)
{
    if (recognition)
        performOnMainRunLoop([retired = std::shared_ptr<Recognition>(std::move(recognition))] {});
}

} // namespace quorvel
