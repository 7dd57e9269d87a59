#include "input/modern_speech_session.h"

#include "platform/scheduler.h"

#include <QPointer>

#include <utility>

namespace quorvel {

ModernSpeechSession::ModernSpeechSession(SpeechServices services, QStringList phrases)
    : services(services)
    , phrases(std::move(phrases))
    , microphone(services.audio, services.micLevel)
{
}

ModernSpeechSession::~ModernSpeechSession() = default;

std::optional<SpeechProblem> ModernSpeechSession::start(const QString& localeIdentifier, UpdateHandler updateHandler,
                                                        EndHandler endHandler)
{
    if (!services.audio.hasMicrophone())
        return SpeechProblem::noMicrophone();
    locale = localeIdentifier;
    callbacks.set(std::move(updateHandler), std::move(endHandler));

    // A cancelled analyzer lives on for a moment; what it still says must not reach a
    // session that is gone.
    Recognition::Listener listener;
    listener.onResult = [self = QPointer(this)](const QString& text, bool isFinal) {
        if (self)
            self->receive(text, isFinal);
    };
    listener.onResultsEnded = [self = QPointer(this)] {
        if (self)
            self->resultsEnded();
    };
    listener.onError = [self = QPointer(this)](const QString& message) {
        if (self)
            self->finish(SpeechProblem::failed(message));
    };
    services.recognizer.prepare(locale, phrases, std::move(listener), this,
                                [this](SpeechRecognizer::Prepared prepared) { modelPrepared(std::move(prepared)); });
    return std::nullopt;
}

void ModernSpeechSession::modelPrepared(SpeechRecognizer::Prepared prepared)
{
    // A cancel or an end during the load leaves nobody to close a microphone opened now.
    if (ended)
        return;
    switch (prepared.failure) {
    case SpeechRecognizer::Failure::noModel:
        finish(SpeechProblem::noLocalModel(speechLocaleName(locale)));
        return;
    case SpeechRecognizer::Failure::failed:
        finish(SpeechProblem::failed(prepared.message));
        return;
    case SpeechRecognizer::Failure::none:
        break;
    }
    analyzer = std::move(prepared.recognition);
    // The user is done already: let the engine end with what it has, without audio.
    if (stopAsked) {
        finishInput();
        return;
    }
    openMicrophone();
}

void ModernSpeechSession::openMicrophone()
{
    QString error;
    if (!microphone.open([recognition = analyzer.get()](std::span<const float> samples) { recognition->feed(samples); },
                         error)) {
        finish(SpeechProblem::failed(error));
        return;
    }
    hearing = true;
    if (const auto handler = std::exchange(onHearing, nullptr))
        handler();
}

void ModernSpeechSession::whenHearing(std::function<void()> handler)
{
    if (ended)
        return;
    if (hearing)
        handler();
    else
        onHearing = std::move(handler);
}

void ModernSpeechSession::receive(const QString& text, bool isFinal)
{
    if (isFinal) {
        finalized += text;
        pending.clear();
    } else {
        pending = text;
    }
    callbacks.update(finalized + pending);
}

void ModernSpeechSession::resultsEnded()
{
    finish(finalized + pending);
}

void ModernSpeechSession::stop()
{
    microphone.close();
    stopAsked = true;
    finishInput();
    services.scheduler.after(stopFallback, this, [this] { finish(finalized + pending); });
}

void ModernSpeechSession::cancel()
{
    ended = true;
    onHearing = nullptr;
    microphone.close();
    // Cancel may come from inside one of the analyzer's own callbacks (a voice command is
    // recognised in an update).
    retireRecognition(std::move(analyzer));
    callbacks.drop();
}

void ModernSpeechSession::finish(const SpeechResult& result)
{
    if (ended)
        return;
    ended = true;
    onHearing = nullptr;
    microphone.close();
    finishInput();
    callbacks.end(result);
}

void ModernSpeechSession::finishInput()
{
    if (!analyzer || inputFinished)
        return;
    inputFinished = true;
    analyzer->finishInput();
}

} // namespace quorvel
