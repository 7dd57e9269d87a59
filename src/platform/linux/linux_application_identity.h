#pragma once

#include "platform/linux/desktop_entry.h"

#include <QString>

namespace quorvel {

// The identifier the model knows an application by, for the common Linux terminals,
// browsers and agents: a desktop-file id, an X window class or a program name (compared
// without regard to case) gives the identifier that the model's terminal, browser and
// agent tables use, so that their rules apply unchanged. Empty for any other name.
QString knownApplicationIdentifier(const QString& linuxName);

// What the window system says about the owner of a window.
struct WindowOwner {
    QString instanceName; // the first string of WM_CLASS
    QString className; // the second string of WM_CLASS
    QString executable; // the path of the process's program, when it can be read
};

struct ApplicationIdentity {
    QString identifier; // empty when the application cannot be named
    QString name;
    QString entryPath; // its desktop entry; empty without one
};

// Finds the owner's desktop entry (by "StartupWMClass", then by the entry's id against
// the window class, then by the program the entry runs) and names the application by
// the entry's id, mapped through `knownApplicationIdentifier`. An owner without an entry
// is named only when the table knows its class or program.
ApplicationIdentity identifyApplication(const WindowOwner& owner, const QList<DesktopEntry>& entries);

} // namespace quorvel
