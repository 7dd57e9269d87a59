#pragma once

#include <QList>
#include <QString>

#include <optional>

class QWidget;

namespace quorvel {

// The stacking levels of the application's own surfaces over ordinary windows.
enum class WindowLevel { floatingPanel = 25, tooltip = 26, dropdownList = 27 };

void setWindowLevel(QWidget* window, WindowLevel level);
std::optional<WindowLevel> windowLevel(const QWidget* window);

// Shows `window` in front without activating it, keeping every shown window of a higher
// level in front of it: the desktop knows only "above ordinary windows", so the order
// among our own levels is kept here.
void orderFrontKeepingLevels(QWidget* window);

// The identifier of windows that screen captures leave out.
QString notCapturedIdentifier();

void setWindowIdentifier(QWidget* window, const QString& identifier);
QString windowIdentifier(const QWidget* window);

// The application's windows that carry `notCapturedIdentifier`: what captures leave out.
QList<QWidget*> notCapturedWindows();

} // namespace quorvel
