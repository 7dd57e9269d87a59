#pragma once

#include "platform/speech_recognizer.h"

#include <QPointer>

#include <memory>

namespace quorvel::sim {

// A speech engine whose every answer a test gives: which models exist, when a model has
// loaded, what is heard and when the results end. It records what the listener fed it.
class ScriptedSpeechRecognizer final : public SpeechRecognizer {
public:
    ScriptedSpeechRecognizer();
    ~ScriptedSpeechRecognizer() override;

    QStringList supportedLocales() const override { return supported; }
    QStringList installedLocales() const override { return installed; }
    void prepare(const QString& locale, const QStringList& phrases, Recognition::Listener listener,
                 const QObject* context, std::function<void(Prepared)> done) override;

    // Scripting the languages.
    void setLocales(const QStringList& supportedLocales, const QStringList& installedLocales);

    // Scripting the pending preparation: it answers only when the test says so.
    bool isPreparing() const { return pendingDone != nullptr; }
    QString preparedLocale() const { return askedLocale; }
    QStringList preparedPhrases() const { return askedPhrases; }
    void finishPreparing();
    void failPreparing(Failure failure, const QString& message = {});

    // Scripting the running recognition; each callback runs at once on the calling thread.
    bool isRecognizing() const { return state->recognition != nullptr; }
    void hear(const QString& text, bool isFinal);
    void endResults();
    void breakDown(const QString& message);
    std::size_t samplesFed() const { return state->fed; }
    bool inputFinished() const { return state->finished; }

private:
    class ScriptedRecognition;
    struct Running {
        ScriptedRecognition* recognition = nullptr;
        std::size_t fed = 0;
        bool finished = false;
    };

    QStringList supported{QStringLiteral("en-US")};
    QStringList installed{QStringLiteral("en-US")};
    QString askedLocale;
    QStringList askedPhrases;
    Recognition::Listener pendingListener;
    QPointer<const QObject> pendingContext;
    std::function<void(Prepared)> pendingDone;
    std::shared_ptr<Running> state = std::make_shared<Running>();
};

} // namespace quorvel::sim
