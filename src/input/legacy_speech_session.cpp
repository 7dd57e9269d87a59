#include "input/legacy_speech_session.h"

#include "input/mic_level.h"
#include "input/speech_locale.h"
#include "platform/main_queue.h"
#include "platform/scheduler.h"

#include <QPointer>

#include <algorithm>
#include <mutex>
#include <vector>

namespace quorvel {

// The audio of one listening on its way to the engine: taken from the microphone's thread
// at once, held until the recognition exists, then handed on as it comes.
class BufferedRecognitionRequest {
public:
    void append(std::span<const float> samples)
    {
        const std::lock_guard lock(mutex);
        if (recognition)
            recognition->feed(samples);
        else
            held.insert(held.end(), samples.begin(), samples.end());
    }

    void attach(Recognition* prepared)
    {
        const std::lock_guard lock(mutex);
        recognition = prepared;
        if (!held.empty())
            recognition->feed(held);
        held.clear();
        if (audioEnded)
            recognition->finishInput();
    }

    void endAudio()
    {
        const std::lock_guard lock(mutex);
        if (audioEnded)
            return;
        audioEnded = true;
        if (recognition)
            recognition->finishInput();
    }

private:
    std::mutex mutex;
    Recognition* recognition = nullptr;
    std::vector<float> held;
    bool audioEnded = false;
};

LegacySpeechSession::LegacySpeechSession(SpeechServices services, QStringList phrases)
    : services(services)
    , phrases(std::move(phrases))
{
}

LegacySpeechSession::~LegacySpeechSession()
{
    stopEngine();
}

std::optional<SpeechProblem> LegacySpeechSession::start(const QString& localeIdentifier, UpdateHandler updateHandler,
                                                        EndHandler endHandler)
{
    locale = localeIdentifier;
    const QString wanted = SpeechLocale(locale).identifier();
    const QStringList installed = services.recognizer.installedLocales();
    if (std::none_of(installed.begin(), installed.end(),
                     [&](const QString& each) { return SpeechLocale(each).identifier() == wanted; }))
        return SpeechProblem::noLocalModel(speechLocaleName(locale));
    if (!services.audio.hasMicrophone())
        return SpeechProblem::noMicrophone();

    request = std::make_shared<BufferedRecognitionRequest>();
    onUpdate = std::move(updateHandler);
    onEnd = std::move(endHandler);

    Recognition::Listener listener;
    listener.onResult = [self = QPointer(this)](const QString& text, bool isFinal) {
        if (self)
            self->receive(text, isFinal);
    };
    listener.onResultsEnded = [self = QPointer(this)] {
        if (self)
            self->finish(self->latest);
    };
    listener.onError = [self = QPointer(this)](const QString& message) {
        if (self)
            self->receiveError(message);
    };
    services.recognizer.prepare(locale, phrases, std::move(listener), this,
                                [this](SpeechRecognizer::Prepared prepared) { modelPrepared(std::move(prepared)); });

    QString error;
    engine = services.audio.start(
        [level = &services.micLevel, request = request](std::span<const float> samples) {
            level->feed(samples);
            request->append(samples);
        },
        error);
    if (!engine) {
        // Nothing may call back once start has reported failure.
        cancel();
        return SpeechProblem::failed(error);
    }
    return std::nullopt;
}

void LegacySpeechSession::modelPrepared(SpeechRecognizer::Prepared prepared)
{
    if (ended)
        return;
    switch (prepared.failure) {
    case SpeechRecognizer::Failure::noModel:
        finish(SpeechProblem::noLocalModel(speechLocaleName(locale)));
        return;
    case SpeechRecognizer::Failure::failed:
        receiveError(prepared.message);
        return;
    case SpeechRecognizer::Failure::none:
        break;
    }
    task = std::move(prepared.recognition);
    request->attach(task.get());
}

void LegacySpeechSession::receive(const QString& text, bool isFinal)
{
    if (ended)
        return;
    latest = settled + text;
    if (isFinal)
        settled = latest;
    if (onUpdate)
        onUpdate(latest);
}

void LegacySpeechSession::receiveError(const QString& message)
{
    if (ended)
        return;
    if (!latest.isEmpty())
        finish(latest);
    else
        finish(SpeechProblem::failed(message));
}

void LegacySpeechSession::stop()
{
    stopEngine();
    if (request)
        request->endAudio();
    services.scheduler.after(stopFallback, this, [this] { finish(latest); });
}

void LegacySpeechSession::cancel()
{
    ended = true;
    stopEngine();
    if (request)
        request->endAudio();
    dropRecognition();
    onUpdate = nullptr;
    onEnd = nullptr;
}

void LegacySpeechSession::finish(const SpeechResult& result)
{
    if (ended)
        return;
    ended = true;
    stopEngine();
    dropRecognition();
    auto handler = std::exchange(onEnd, nullptr);
    onUpdate = nullptr;
    if (handler)
        handler(result);
}

void LegacySpeechSession::stopEngine()
{
    if (!engine)
        return;
    engine.reset();
    services.micLevel.reset();
}

void LegacySpeechSession::dropRecognition()
{
    request.reset();
    // The end may come from inside one of the recognition's own callbacks, so it is
    // destroyed on a later turn, not under its feet.
    if (task)
        performOnMainRunLoop([retired = std::shared_ptr<Recognition>(std::move(task))] {});
}

} // namespace quorvel
