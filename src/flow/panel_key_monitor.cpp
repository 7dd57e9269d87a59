#include "flow/panel_key_monitor.h"

#include <QApplication>
#include <QKeyEvent>

namespace quorvel {

PanelKeyMonitor::PanelKeyMonitor(QWidget* panel, KeyDown keyDown)
    : panel(panel)
    , keyDown(std::move(keyDown))
{
    qApp->installEventFilter(this);
}

bool PanelKeyMonitor::eventFilter(QObject* receiver, QEvent* event)
{
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
        return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    if (!panel || !widget || widget->window() != panel)
        return false;
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return false;
    }
    return keyDown(*static_cast<QKeyEvent*>(event));
}

} // namespace quorvel
