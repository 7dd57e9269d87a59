#include "input/legacy_speech_session.h"

#include "input/speech_locale.h"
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
    , microphone(services.audio, services.micLevel)
{
}

LegacySpeechSession::~LegacySpeechSession() = default;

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
    callbacks.set(std::move(updateHandler), std::move(endHandler));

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
    if (!microphone.open([request = request](std::span<const float> samples) { request->append(samples); }, error)) {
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
    callbacks.update(latest);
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
    microphone.close();
    if (request)
        request->endAudio();
    services.scheduler.after(stopFallback, this, [this] { finish(latest); });
}

void LegacySpeechSession::cancel()
{
    ended = true;
    microphone.close();
    if (request)
        request->endAudio();
    dropRecognition();
    callbacks.drop();
}

void LegacySpeechSession::finish(const SpeechResult& result)
{
    if (ended)
        return;
    ended = true;
    microphone.close();
    dropRecognition();
    callbacks.end(result);
}

void LegacySpeechSession::dropRecognition()
{
    request.reset();
    retireRecognition(std::move(task));
}

} // namespace quorvel
