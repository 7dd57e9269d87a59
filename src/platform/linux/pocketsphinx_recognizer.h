#pragma once

#include "platform/speech_recognizer.h"

#include <QString>

namespace quorvel {

// Speech recognised on this machine by pocketsphinx. A language is a model folder under
// the models root ("en-us" holds the acoustic model "en-us", "en-us.lm.bin" and
// "cmudict-en-us.dict"); nothing is downloaded, so every language it lists is installed.
// Voice commands listen with a grammar of their phrases, which the engine recognises far
// better than free speech.
class PocketsphinxRecognizer final : public SpeechRecognizer {
public:
    explicit PocketsphinxRecognizer(QString modelsRoot = QStringLiteral("/usr/share/pocketsphinx/model"));

    QStringList supportedLocales() const override { return installedLocales(); }
    QStringList installedLocales() const override;
    void prepare(const QString& locale, const QStringList& phrases, Recognition::Listener listener,
                 const QObject* context, std::function<void(Prepared)> done) override;

private:
    QString modelsRoot;
};

} // namespace quorvel
