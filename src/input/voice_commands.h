#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// The spoken commands, in the order they are matched.
enum class VoiceCommand { screenshot, record, stopRecording, cancel, sendFile, dictate };

// Lower case, without diacritics, words split at everything that is not a letter or digit,
// the fillers "please" and "prosze" left out, single blanks; "screen shot" is one word.
QString normalizeSpokenText(const QString& text);
// The command whose phrase equals the whole normalised text; none when extra words remain.
std::optional<VoiceCommand> matchVoiceCommand(const QString& heard);
// Every phrase of every command, in matching order: what a recogniser listens for.
QStringList voiceCommandPhrases();
// The language to listen for commands in: the chosen dictation language when it is
// English or Polish, else the interface's language when that is Polish, else English.
QString voiceCommandLanguage(const std::optional<QString>& storedLocale, const QString& defaultLocale,
                             const std::optional<QString>& firstLocalization);
// The command's name as the Voice page lists it, quotation marks included.
QString voiceCommandName(VoiceCommand command);

} // namespace quorvel
