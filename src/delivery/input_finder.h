#pragma once

#include "platform/accessibility.h"
#include "platform/workspace.h"

namespace quorvel::InputFinder {

// Asks an application, in the background, to expose its accessibility tree, so that a
// later paste finds its message box at once. Returns at once; does nothing without
// accessibility trust or for this application itself. Failures are of no consequence.
void prepareApp(Accessibility& accessibility, const Workspace& workspace,
                const RunningApplication& application);

} // namespace quorvel::InputFinder
