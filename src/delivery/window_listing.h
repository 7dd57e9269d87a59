#pragma once

#include "model/app_window.h"
#include "platform/accessibility.h"
#include "platform/workspace.h"

#include <QList>

namespace quorvel {

// The application's standard, not minimised windows that have a title, a position and a
// size, in the order the application lists them. Empty without accessibility trust.
QList<AppWindow> listWindows(Accessibility& accessibility, const RunningApplication& application);

} // namespace quorvel
