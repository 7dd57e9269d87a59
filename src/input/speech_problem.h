#pragma once

#include <QString>

#include <variant>

namespace quorvel {

// Why listening cannot start or stopped; `message` is what the user reads.
class SpeechProblem {
public:
    enum class Kind { noLocalModel, failed, speechNotAllowed, microphoneNotAllowed, noMicrophone };

    static SpeechProblem noLocalModel(const QString& language) { return {Kind::noLocalModel, language}; }
    static SpeechProblem failed(const QString& message) { return {Kind::failed, message}; }
    static SpeechProblem speechNotAllowed() { return {Kind::speechNotAllowed, {}}; }
    static SpeechProblem microphoneNotAllowed() { return {Kind::microphoneNotAllowed, {}}; }
    static SpeechProblem noMicrophone() { return {Kind::noMicrophone, {}}; }

    Kind kind() const { return problemKind; }
    // The language of `noLocalModel` or the engine's words of `failed`.
    QString detail() const { return payload; }
    QString message() const;

    friend bool operator==(const SpeechProblem&, const SpeechProblem&) = default;

private:
    SpeechProblem(Kind kind, QString payload)
        : problemKind(kind)
        , payload(std::move(payload))
    {
    }

    Kind problemKind;
    QString payload;
};

// How one listening ended: the final text (possibly empty) or a problem.
using SpeechResult = std::variant<QString, SpeechProblem>;

// The name of a language in messages and for sorting: the identifier's language and
// region in words, or the identifier itself when it names no known language.
QString speechLocaleName(const QString& localeIdentifier);

} // namespace quorvel
