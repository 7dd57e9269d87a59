#include "panels/panel/panel_dismisser.h"

#include "panels/panel/floating_panel.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWindow>

namespace quorvel {

namespace {

// Watches presses in the application's own windows. Each press reaches the window first,
// before the widget inside it, so it is seen once. Also tells when the panel closes.
class ClickOutsideFilter final : public QObject {
public:
    ClickOutsideFilter(FloatingPanel& panel, std::function<void()> dismiss, std::function<void()> panelClosed)
        : panel(&panel)
        , dismiss(std::move(dismiss))
        , panelClosed(std::move(panelClosed))
    {
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && receiver->isWindowType() &&
            !(panel && receiver == panel->windowHandle()))
            dismiss();
        else if (event->type() == QEvent::Hide && receiver == panel)
            panelClosed();
        return false;
    }

private:
    QPointer<FloatingPanel> panel;
    std::function<void()> dismiss;
    std::function<void()> panelClosed;
};

} // namespace

PanelDismisser::PanelDismisser(InputMonitor& monitor, FloatingPanel& panel, std::function<void()> dismiss)
    : monitor(monitor)
{
    // A monitor the desktop refuses is left out; the others still work.
    if (const auto clicks = monitor.addGlobalMouseDownMonitor([dismiss](const auto&) { dismiss(); }))
        globalMonitors.push_back(*clicks);
    clicksInOurWindows = std::make_unique<ClickOutsideFilter>(panel, dismiss, [this] { remove(); });
    const auto keys = monitor.addGlobalKeyDownMonitor([dismiss](const InputMonitor::KeyDown& key) {
        if (key.keyCode == InputMonitor::escapeKeyCode)
            dismiss();
    });
    if (keys)
        globalMonitors.push_back(*keys);
}

PanelDismisser::~PanelDismisser()
{
    remove();
}

void PanelDismisser::remove()
{
    for (const auto id : globalMonitors)
        monitor.removeMonitor(id);
    globalMonitors.clear();
    // Safe from inside the filter itself; the filter object goes with the dismisser.
    if (clicksInOurWindows)
        qApp->removeEventFilter(clicksInOurWindows.get());
}

} // namespace quorvel
