#include "panels/panel/window_marks.h"

#include <QApplication>
#include <QWidget>

#include <algorithm>

namespace quorvel {

namespace {

const char* const levelProperty = "quorvelWindowLevel";
const char* const identifierProperty = "quorvelWindowIdentifier";

} // namespace

void setWindowLevel(QWidget* window, WindowLevel level)
{
    window->setProperty(levelProperty, int(level));
}

std::optional<WindowLevel> windowLevel(const QWidget* window)
{
    const QVariant level = window->property(levelProperty);
    return level.isValid() ? std::optional(WindowLevel(level.toInt())) : std::nullopt;
}

void orderFrontKeepingLevels(QWidget* window)
{
    window->show();
    window->raise();
    const int level = int(windowLevel(window).value_or(WindowLevel::floatingPanel));
    QList<QWidget*> higher;
    for (QWidget* other : QApplication::topLevelWidgets()) {
        const auto otherLevel = windowLevel(other);
        if (other != window && other->isVisible() && otherLevel && int(*otherLevel) > level)
            higher.append(other);
    }
    std::stable_sort(higher.begin(), higher.end(),
                     [](const QWidget* a, const QWidget* b) { return *windowLevel(a) < *windowLevel(b); });
    for (QWidget* other : higher)
        other->raise();
}

QString notCapturedIdentifier()
{
    return QStringLiteral("app.quorvel.not-captured");
}

void setWindowIdentifier(QWidget* window, const QString& identifier)
{
    window->setProperty(identifierProperty, identifier);
}

QString windowIdentifier(const QWidget* window)
{
    return window->property(identifierProperty).toString();
}

QList<QWidget*> notCapturedWindows()
{
    QList<QWidget*> windows;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (windowIdentifier(window) == notCapturedIdentifier())
            windows.append(window);
    return windows;
}

} // namespace quorvel
