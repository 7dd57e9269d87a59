#include "platform/sim/scripted_speech_recognizer.h"

namespace quorvel::sim {

// Holds the engine's running state, not the engine: a released recognition may be
// destroyed after the engine.
class ScriptedSpeechRecognizer::ScriptedRecognition final : public Recognition {
public:
    ScriptedRecognition(std::shared_ptr<Running> running, Listener listener)
        : running(std::move(running))
        , listener(std::move(listener))
    {
        this->running->recognition = this;
    }
    ~ScriptedRecognition() override
    {
        if (running->recognition == this)
            running->recognition = nullptr;
    }

    void feed(std::span<const float> samples) override { running->fed += samples.size(); }
    void finishInput() override { running->finished = true; }

    std::shared_ptr<Running> running;
    Listener listener;
};

ScriptedSpeechRecognizer::ScriptedSpeechRecognizer() = default;

ScriptedSpeechRecognizer::~ScriptedSpeechRecognizer() = default;

void ScriptedSpeechRecognizer::prepare(const QString& locale, const QStringList& phrases,
                                       Recognition::Listener listener, const QObject* context,
                                       std::function<void(Prepared)> done)
{
    askedLocale = locale;
    askedPhrases = phrases;
    pendingListener = std::move(listener);
    pendingContext = context;
    pendingDone = std::move(done);
}

void ScriptedSpeechRecognizer::setLocales(const QStringList& supportedLocales, const QStringList& installedLocales)
{
    supported = supportedLocales;
    installed = installedLocales;
}

void ScriptedSpeechRecognizer::finishPreparing()
{
    auto done = std::exchange(pendingDone, nullptr);
    if (!done || !pendingContext)
        return;
    state->fed = 0;
    state->finished = false;
    Prepared prepared;
    prepared.recognition = std::make_unique<ScriptedRecognition>(state, std::move(pendingListener));
    done(std::move(prepared));
}

void ScriptedSpeechRecognizer::failPreparing(Failure failure, const QString& message)
{
    auto done = std::exchange(pendingDone, nullptr);
    if (!done || !pendingContext)
        return;
    done(Prepared{nullptr, failure, message});
}

void ScriptedSpeechRecognizer::hear(const QString& text, bool isFinal)
{
    if (auto* running = state->recognition; running && running->listener.onResult)
        running->listener.onResult(text, isFinal);
}

void ScriptedSpeechRecognizer::endResults()
{
    if (auto* running = state->recognition; running && running->listener.onResultsEnded)
        running->listener.onResultsEnded();
}

void ScriptedSpeechRecognizer::breakDown(const QString& message)
{
    if (auto* running = state->recognition; running && running->listener.onError)
        running->listener.onError(message);
}

} // namespace quorvel::sim
