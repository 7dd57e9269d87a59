#pragma once

#include "platform/linux/desktop_entry.h"

#include <QStringList>

#include <optional>

namespace quorvel {

// The program and its arguments from an entry's "Exec=" line, split as the desktop-entry
// rules say (double quotes group, a backslash escapes inside them) and with its field
// codes expanded for a launch without files. None for a line that is empty, has an open
// quote or an unknown field code: such an entry is not launched.
std::optional<QStringList> launchCommand(const DesktopEntry& entry);

// Starts the entry's application on its own, without a shell. False when it did not start.
bool launchDesktopEntry(const DesktopEntry& entry);

} // namespace quorvel
