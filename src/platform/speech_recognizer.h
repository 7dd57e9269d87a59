#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>

namespace quorvel {

// One recognition on the machine: 16 kHz mono samples in, hypotheses out. Destroying it
// cancels it: no callback of its listener runs after the destructor returned.
class Recognition {
public:
    // Called on the main thread, in order.
    struct Listener {
        // The text of the utterance being heard (not final), or its settled text once the
        // utterance ended (final). A later utterance starts a new text.
        std::function<void(const QString& text, bool isFinal)> onResult;
        // No more results will come: the input was finished and everything was delivered.
        std::function<void()> onResultsEnded;
        // The recognition broke down; nothing follows.
        std::function<void(const QString& message)> onError;
    };

    virtual ~Recognition() = default;
    // From any one thread at a time, in order.
    virtual void feed(std::span<const float> samples) = 0;
    // No more audio: the last results follow, then `onResultsEnded`.
    virtual void finishInput() = 0;
};

// The speech engine: which languages it has models for, and a recognition in one of them.
class SpeechRecognizer {
public:
    enum class Failure { none, noModel, failed };
    struct Prepared {
        std::unique_ptr<Recognition> recognition; // set exactly when `failure` is none
        Failure failure = Failure::none;
        QString message; // the engine's words, for `failed`
    };

    virtual ~SpeechRecognizer() = default;

    // BCP-47 identifiers ("en-US") of every language the engine knows, and of those whose
    // model is on this machine.
    virtual QStringList supportedLocales() const = 0;
    virtual QStringList installedLocales() const = 0;

    // Loads the model for `locale` and makes a recognition of free speech, or of only the
    // given phrases when there are any. Returns at once; `done` runs later on the main
    // thread, and never once `context` is gone.
    virtual void prepare(const QString& locale, const QStringList& phrases, Recognition::Listener listener,
                         const QObject* context, std::function<void(Prepared)> done) = 0;
};

} // namespace quorvel
