#include "input/voice_commands.h"

#include "input/speech_locale.h"
#include "model/localized_text.h"

#include <array>

namespace quorvel {

namespace {

struct CommandPhrases {
    VoiceCommand command;
    std::initializer_list<const char*> phrases;
};

// Stored normalised; English first, then Polish.
const std::array<CommandPhrases, 6> phraseTable{{
    {VoiceCommand::screenshot,
     {"screenshot", "take a screenshot", "take screenshot", "make a screenshot", "make screenshot", "a screenshot",
      "capture", "capture screen", "zrzut ekranu", "zrob zrzut ekranu", "zrob zrzut", "zrzut"}},
    {VoiceCommand::record,
     {"record", "record area", "record screen", "start recording", "nagraj", "nagraj ekran", "nagrywaj",
      "zacznij nagrywac"}},
    {VoiceCommand::stopRecording,
     {"stop", "stop recording", "finish recording", "zatrzymaj", "zatrzymaj nagrywanie", "zakoncz nagrywanie"}},
    {VoiceCommand::cancel,
     {"cancel", "cancel recording", "discard", "discard recording", "anuluj", "anuluj nagrywanie", "odrzuc nagranie"}},
    {VoiceCommand::sendFile,
     {"send file", "attach file", "choose file", "send a file", "wyslij plik", "dolacz plik", "wybierz plik"}},
    {VoiceCommand::dictate, {"dictate", "start dictation", "dictation", "dyktuj", "dyktowanie", "zacznij dyktowac"}},
}};

QString foldCaseAndDiacritics(const QString& text)
{
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString folded;
    folded.reserve(decomposed.size());
    for (const QChar character : decomposed) {
        if (character.category() != QChar::Mark_NonSpacing)
            folded.append(character);
    }
    return folded.toLower();
}

} // namespace

QString normalizeSpokenText(const QString& text)
{
    QString replaced = text;
    replaced.replace(QChar(0x0142), QLatin1Char('l')).replace(QChar(0x0141), QLatin1Char('L'));
    const QString folded = foldCaseAndDiacritics(replaced);

    QStringList words;
    QString word;
    for (const QChar character : folded) {
        if (character.isLetterOrNumber()) {
            word.append(character);
            continue;
        }
        if (!word.isEmpty())
            words.append(std::exchange(word, QString()));
    }
    if (!word.isEmpty())
        words.append(word);
    words.removeIf(
        [](const QString& piece) { return piece == QLatin1String("please") || piece == QLatin1String("prosze"); });
    return words.join(QLatin1Char(' ')).replace(QLatin1String("screen shot"), QLatin1String("screenshot"));
}

std::optional<VoiceCommand> matchVoiceCommand(const QString& heard)
{
    const QString normalized = normalizeSpokenText(heard);
    for (const CommandPhrases& entry : phraseTable) {
        for (const char* phrase : entry.phrases) {
            if (normalized == QLatin1String(phrase))
                return entry.command;
        }
    }
    return std::nullopt;
}

QStringList voiceCommandPhrases()
{
    QStringList phrases;
    for (const CommandPhrases& entry : phraseTable) {
        for (const char* phrase : entry.phrases)
            phrases.append(QLatin1String(phrase));
    }
    return phrases;
}

QString voiceCommandLanguage(const std::optional<QString>& storedLocale, const QString& defaultLocale,
                             const std::optional<QString>& firstLocalization)
{
    const QString language = SpeechLocale(storedLocale.value_or(defaultLocale)).language();
    if (language == QLatin1String("en") || language == QLatin1String("pl"))
        return storedLocale ? *storedLocale : SpeechLocale(defaultLocale).identifier();
    return firstLocalization == QStringLiteral("pl") ? QStringLiteral("pl") : QStringLiteral("en");
}

QString voiceCommandName(VoiceCommand command)
{
    switch (command) {
    case VoiceCommand::screenshot:
        return localizedText(QStringLiteral("“Screenshot”"));
    case VoiceCommand::record:
        return localizedText(QStringLiteral("“Record”"));
    case VoiceCommand::stopRecording:
        return localizedText(QStringLiteral("“Stop recording”"));
    case VoiceCommand::cancel:
        return localizedText(QStringLiteral("“Cancel”"));
    case VoiceCommand::sendFile:
        return localizedText(QStringLiteral("“Send file”"));
    case VoiceCommand::dictate:
        return localizedText(QStringLiteral("“Dictate”"));
    }
    return {};
}

} // namespace quorvel
