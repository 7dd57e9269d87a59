#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel {

class SpeechRecognizer;

// A language that speech can be recognised in, and whether its model is on this machine.
struct SpeechLanguage {
    QString locale; // BCP-47
    bool installed = false;

    friend bool operator==(const SpeechLanguage&, const SpeechLanguage&) = default;
};

// Whether a language can be listened to now.
struct SpeechAvailability {
    enum class Kind { ready, needsDownload, unavailable };
    Kind kind = Kind::unavailable;
    QString locale; // ready, needsDownload: listen in this one
    QString wanted; // unavailable: the asked language, named
    QList<SpeechLanguage> alternatives; // unavailable: the installed languages, in list order

    friend bool operator==(const SpeechAvailability&, const SpeechAvailability&) = default;
};

namespace SpeechSupport {

// The engine's languages, sorted by name; read afresh on every call.
QList<SpeechLanguage> languages(const SpeechRecognizer& recognizer);
// The best match of the wanted language (the default one when none is stored) among
// `languages`: the same identifier, then the same language and region, then the same
// language installed, then the same language at all.
SpeechAvailability availability(const QList<SpeechLanguage>& languages, const std::optional<QString>& localeIdentifier,
                                const QString& defaultLocale);
SpeechAvailability availability(const SpeechRecognizer& recognizer, const std::optional<QString>& localeIdentifier,
                                const QString& defaultLocale);

} // namespace SpeechSupport

// The speech locale that a system language stands for.
QString speechLocaleForSystemLanguage(const QString& language);
// The user's first preferred language, or the current locale when there is none.
QString defaultSpeechLocale();
// The plain name of the locale's language ("English" for en-GB), for pickers.
QString languageDisplayName(const QString& localeIdentifier);

} // namespace quorvel
