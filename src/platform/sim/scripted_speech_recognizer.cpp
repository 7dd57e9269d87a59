#include "scripted_speech_recognizer.h"

namespace quorvel::sim {

class ScriptedSpeechRecognizer::ScriptedRecognition final : public Recognition {
public:
    ScriptedRecognition(ScriptedSpeechRecognizer& engine, Listener listener)
        : engine(engine)
        , listener(std::move(listener))
    {
        engine.running = this;
    }
    ~ScriptedRecognition() override { engine.running = nullptr; }

    void feed(std::span<const float> samples) override { engine.fed += samples.size(); }
    void finishInput() override { engine.finished = true; }

    ScriptedSpeechRecognizer& engine;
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
    fed = 0;
    finished = false;
    Prepared prepared;
    prepared.recognition = std::make_unique<ScriptedRecognition>(*this, std::move(pendingListener));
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
    if (running && running->listener.onResult)
        running->listener.onResult(text, isFinal);
}

void ScriptedSpeechRecognizer::endResults()
{
    if (running && running->listener.onResultsEnded)
        running->listener.onResultsEnded();
}

void ScriptedSpeechRecognizer::breakDown(const QString& message)
{
    if (running && running->listener.onError)
        running->listener.onError(message);
}

} // namespace quorvel::sim
