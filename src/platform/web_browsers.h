#pragma once

#include "platform/browser_scripting.h"
#include "platform/workspace.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

// The browsers whose tabs are read and switched by script, by bundle identifier.
const QStringList& safariFamilyBrowsers();
const QStringList& chromiumFamilyBrowsers();
// The script family of such a browser; none for every other application.
std::optional<BrowserFamily> scriptedBrowserFamily(const QString& bundleIdentifier);

// Whether an application is a web browser, told the way the desktop tells one: its
// desktop entry (`entryPath`, empty without one) files it under "WebBrowser". An entry
// that says nothing of it, or none at all, counts by the browser identifiers the model's
// tables use. Every part that treats browsers apart asks here.
bool isWebBrowser(const QString& bundleIdentifier, const QString& entryPath);
bool isWebBrowser(const RunningApplication& application);

} // namespace quorvel
