#pragma once

#include "input/speech_session_parts.h"
#include "platform/speech_recognizer.h"

#include <QObject>
#include <QStringList>

#include <chrono>
#include <memory>

namespace quorvel {

class BufferedRecognitionRequest;

// Listening that refuses at start what it cannot do: a language without a model on this
// machine, a missing microphone or one that does not open. The microphone opens at once;
// its audio waits in the request until the model has loaded. The text is the whole
// transcription so far, and words heard win over a later error of the engine.
class LegacySpeechSession final : public QObject, public SpeechListening {
    Q_OBJECT
public:
    explicit LegacySpeechSession(SpeechServices services, QStringList phrases = {});
    ~LegacySpeechSession() override;

    std::optional<SpeechProblem> start(const QString& locale, UpdateHandler onUpdate, EndHandler onEnd) override;
    void stop() override;
    void cancel() override;

    static constexpr std::chrono::milliseconds stopFallback{3000};

private:
    void modelPrepared(SpeechRecognizer::Prepared prepared);
    void receive(const QString& text, bool isFinal);
    void receiveError(const QString& message);
    void finish(const SpeechResult& result);
    void dropRecognition();

    SpeechServices services;
    QStringList phrases;
    QString locale;
    std::shared_ptr<BufferedRecognitionRequest> request;
    std::unique_ptr<Recognition> task;
    SessionMicrophone microphone;
    bool ended = false;
    QString settled; // the utterances the engine has finished
    QString latest;
    SessionCallbacks callbacks;
};

} // namespace quorvel
