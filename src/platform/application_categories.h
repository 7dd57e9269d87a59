#pragma once

#include "platform/workspace.h"

#include <QStringList>

namespace quorvel {

// The kinds of application the desktop files this one under ("FileManager", "WebBrowser",
// …): the "Categories=" of the desktop entry it runs from. Empty for an application that
// names no entry. Reads the entry anew on every call.
QStringList applicationCategories(const RunningApplication& application);
// The same for the desktop entry at `entryPath`; empty for anything that is no entry.
QStringList entryCategories(const QString& entryPath);

} // namespace quorvel
