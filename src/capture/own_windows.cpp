#include "capture/own_windows.h"

#include "panels/panel/window_marks.h"

#include <QApplication>
#include <QWidget>

namespace quorvel {

namespace {

quint32 windowNumberOf(const QWidget* window)
{
    return quint32(window->winId());
}

bool hasTitleBar(const QWidget* window)
{
    const Qt::WindowFlags flags = window->windowFlags();
    const Qt::WindowType type = window->windowType();
    return !flags.testFlag(Qt::FramelessWindowHint) && !flags.testFlag(Qt::X11BypassWindowManagerHint) &&
        (type == Qt::Window || type == Qt::Dialog);
}

} // namespace

QSet<quint32> notCapturedWindowIDs()
{
    QSet<quint32> ids;
    for (const QWidget* window : notCapturedWindows())
        if (window->testAttribute(Qt::WA_WState_Created))
            ids.insert(windowNumberOf(window));
    return ids;
}

QSet<quint32> visibleTitledWindowIDs()
{
    QSet<quint32> ids;
    for (const QWidget* window : QApplication::topLevelWidgets())
        if (window->isVisible() && hasTitleBar(window))
            ids.insert(windowNumberOf(window));
    return ids;
}

} // namespace quorvel
