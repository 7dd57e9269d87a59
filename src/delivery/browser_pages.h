#pragma once

#include "model/agents/agent_target.h"
#include "platform/accessibility.h"
#include "platform/browser_scripting.h"
#include "platform/workspace.h"

#include <QList>
#include <optional>

namespace quorvel {

// How this desktop reads a browser's tabs: by its family's scripts, through the
// accessibility interface for a browser that takes no scripts, or not at all.
std::optional<BrowserFamily> browserFamily(BrowserScripting& scripting, const RunningApplication& browser);

// The page in a running browser's front tab; waits until the browser has answered. Not
// allowed when the user refused this application control of the browser; none for an
// application whose tabs cannot be read, or when the browser gave no address.
// Reading it may make the system ask the user for the permission.
BrowserReader::Result frontPage(BrowserScripting& scripting, const RunningApplication& browser);

// Whether the user already allows this application to control that one; never asks.
bool canAutomate(BrowserScripting& scripting, const QString& bundleIdentifier);

// Brings the browser's window `window` and its tab `tab` to the front of the browser;
// false when the browser refused or the tab is gone. Waits for the browser.
bool switchToTab(BrowserScripting& scripting, const RunningApplication& browser, int window, int tab);

// One line of a tab listing: window, tab, address and title, tab-separated; none unless
// both numbers read and the address is there. A title stops at a further tab character.
std::optional<WebTab> parseTabLine(const QString& line);

// The display name of the AI chat service at this address (its host or a subdomain of it).
std::optional<QString> chatServiceName(const QString& url);

// One target per open tab on a known chat service, over the given running applications
// that are readable browsers and already allow it (nobody is asked), browser by browser in
// the listing's order. Waits for each browser.
QList<AgentTarget> chatTabTargets(BrowserScripting& scripting, const QList<RunningApplication>& running);

// The selected text of the focused element of `app` (of the whole desktop without one);
// none when it is empty or cannot be read.
std::optional<QString> focusedSelectedText(Accessibility& accessibility, const std::optional<RunningApplication>& app);

// Whether the application is one of the file managers known by their identifiers.
bool isKnownFileManager(const RunningApplication& app);
// The same, also for a file manager known only by its desktop entry's categories.
bool isFileManager(const RunningApplication& app);

} // namespace quorvel
