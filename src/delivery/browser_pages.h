#pragma once

#include "platform/browser_scripting.h"
#include "platform/workspace.h"

namespace quorvel {

// The page in a running browser's front tab; waits until the browser has answered. Not
// allowed when the user refused this application control of the browser; none for an
// application that is not a scriptable browser, or when the browser gave no address.
// Reading it may make the system ask the user for the permission.
BrowserReader::Result frontPage(BrowserScripting& scripting, const RunningApplication& browser);

// Whether the user already allows this application to control that one; never asks.
bool canAutomate(BrowserScripting& scripting, const QString& bundleIdentifier);

} // namespace quorvel
