#pragma once

#include "input/speech_session_parts.h"
#include "platform/speech_recognizer.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>

namespace quorvel {

// Listening through a streaming recogniser: the engine's hypotheses of the utterance being
// heard (volatile) and its settled utterances (final) are joined into the whole text.
// The model loads off the main thread; the microphone opens only once it has loaded and
// only when the listening is still wanted then.
class ModernSpeechSession final : public QObject, public SpeechListening {
    Q_OBJECT
public:
    // `phrases`, when given, are all the recogniser listens for (voice commands).
    explicit ModernSpeechSession(SpeechServices services, QStringList phrases = {});
    ~ModernSpeechSession() override;

    std::optional<SpeechProblem> start(const QString& locale, UpdateHandler onUpdate, EndHandler onEnd) override;
    void stop() override;
    void cancel() override;
    void whenHearing(std::function<void()> handler) override;

    static constexpr std::chrono::milliseconds stopFallback{5000};

private:
    void modelPrepared(SpeechRecognizer::Prepared prepared);
    void openMicrophone();
    void receive(const QString& text, bool isFinal);
    void resultsEnded();
    void finish(const SpeechResult& result);
    void finishInput();

    SpeechServices services;
    QStringList phrases;
    QString locale;
    // The analyzer outlives the microphone: the microphone's callback feeds it.
    std::unique_ptr<Recognition> analyzer;
    SessionMicrophone microphone;
    bool ended = false;
    bool stopAsked = false;
    bool inputFinished = false;
    bool hearing = false;
    std::function<void()> onHearing;
    QString finalized;
    QString pending;
    SessionCallbacks callbacks;
};

} // namespace quorvel
