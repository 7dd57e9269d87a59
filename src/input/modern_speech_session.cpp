#include "input/modern_speech_session.h"

#include "input/mic_level.h"
#include "platform/main_queue.h"
#include "platform/scheduler.h"

#include <QPointer>

namespace quorvel {

ModernSpeechSession::ModernSpeechSession(SpeechServices services, QStringList phrases)
    : services(services)
    , phrases(std::move(phrases))
{
}

ModernSpeechSession::~ModernSpeechSession()
{
    stopEngine();
}

std::optional<SpeechProblem> ModernSpeechSession::start(const QString& localeIdentifier, UpdateHandler updateHandler,
                                                        EndHandler endHandler)
{
    if (!services.audio.hasMicrophone())
        return SpeechProblem::noMicrophone();
    locale = localeIdentifier;
    onUpdate = std::move(updateHandler);
    onEnd = std::move(endHandler);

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
    engine = services.audio.start(
        [level = &services.micLevel, recognition = analyzer.get()](std::span<const float> samples) {
            level->feed(samples);
            recognition->feed(samples);
        },
        error);
    if (!engine)
        finish(SpeechProblem::failed(error));
}

void ModernSpeechSession::receive(const QString& text, bool isFinal)
{
    if (isFinal) {
        finalized += text;
        pending.clear();
        if (onUpdate)
            onUpdate(finalized);
    } else {
        pending = text;
        if (onUpdate)
            onUpdate(finalized + pending);
    }
}

void ModernSpeechSession::resultsEnded()
{
    finish(finalized + pending);
}

void ModernSpeechSession::stop()
{
    stopEngine();
    stopAsked = true;
    finishInput();
    services.scheduler.after(stopFallback, this, [this] { finish(finalized + pending); });
}

void ModernSpeechSession::cancel()
{
    ended = true;
    stopEngine();
    retireAnalyzer();
    onUpdate = nullptr;
    onEnd = nullptr;
}

void ModernSpeechSession::finish(const SpeechResult& result)
{
    if (ended)
        return;
    ended = true;
    stopEngine();
    finishInput();
    auto handler = std::exchange(onEnd, nullptr);
    onUpdate = nullptr;
    if (handler)
        handler(result);
}

void ModernSpeechSession::finishInput()
{
    if (!analyzer || inputFinished)
        return;
    inputFinished = true;
    analyzer->finishInput();
}

void ModernSpeechSession::stopEngine()
{
    if (!engine)
        return;
    engine.reset();
    services.micLevel.reset();
}

void ModernSpeechSession::retireAnalyzer()
{
    // Cancel may come from inside one of the analyzer's own callbacks (a voice command is
    // recognised in an update), so it is destroyed on a later turn, not under its feet.
    if (analyzer)
        performOnMainRunLoop([retired = std::shared_ptr<Recognition>(std::move(analyzer))] {});
}

} // namespace quorvel
