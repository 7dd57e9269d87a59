#pragma once

#include "model/agents/app_window.h"
#include "platform/accessibility.h"
#include "platform/workspace.h"

#include <QList>
#include <optional>

namespace quorvel {

// The application's standard, not minimised windows that have a title, a position and a
// size, in the order the application lists them. Empty without accessibility trust.
QList<AppWindow> listWindows(Accessibility& accessibility, const RunningApplication& application);

// The application's focused window, else its main window, minimised or not; nothing
// without accessibility trust or when neither can be read.
std::optional<AppWindow> focusedWindow(Accessibility& accessibility, const RunningApplication& application);

// Brings the listed window that is `window` to the front of its application: the exact
// one, else the same one after it moved a little or kept its title. Does not activate the
// application. True when the window was found and raised.
bool raiseWindow(Accessibility& accessibility, const AppWindow& window, const RunningApplication& application);

// A window's title shortened for labels: its pieces between dashes and bars without the
// application's name or a size, joined by middle dots, at most 32 characters.
QString displayTitle(const QString& title, const QString& applicationName);

} // namespace quorvel
