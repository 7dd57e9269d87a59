#pragma once

#include "platform/accessibility.h"
#include "platform/workspace.h"

namespace quorvel::InputFinder {

// Asks an application, in the background, to expose its accessibility tree, so that a
// later paste finds its message box at once. Returns at once; does nothing without
// accessibility trust or for this application itself. Failures are of no consequence.
// The background work uses `accessibility`, which lives as long as the platform.
void prepareApp(Accessibility& accessibility, const Workspace& workspace, const RunningApplication& application);

} // namespace quorvel::InputFinder
