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

} // namespace quorvel
