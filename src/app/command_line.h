#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// What `quorvel send …` asks for: the link it stands for, or the text to print and the
// exit code when it stops here (its help, or a usage error with a one-line reason).
struct SendCommand {
    std::optional<QString> link;
    QString output; // for the standard output (help) or the error output (usage error)
    int exitCode = 0;
};

// The exit code of a command line that cannot be used.
inline constexpr int usageErrorExitCode = 2;

// Reads `quorvel send --what <action> [--to <name>] [--ask <text>]` from the arguments
// after the program's name; nothing when they are not a send command at all.
std::optional<SendCommand> readSendCommand(const QStringList& arguments);

// What a start hands to the running copy: its first link of the application's scheme, or
// nothing. A link past the longest that is read is cut just beyond it, so that the
// running copy still tells the user it is too long without taking in megabytes.
QStringList handedArguments(const QStringList& arguments);

// `text` for one line of a terminal: control and format characters written as escapes
// ("\n", "\e", "\u{202E}"), and a long text cut with "…".
QString quotedForTerminal(const QString& text);

} // namespace quorvel
