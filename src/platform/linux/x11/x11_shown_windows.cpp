#include "platform/linux/x11/x11_shown_windows.h"

#include "platform/linux/x11/x11_display.h"

#include <QApplication>
#include <QBackingStore>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

namespace quorvel {

void drawShownWindowsNow()
{
    if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    const auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    // The buffers hold the windows' last frames; the server lost what a closed window
    // covered, and the owner's main thread (this one) would draw it only after the picture.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        QWindow* window = widget->windowHandle();
        QBackingStore* buffer = widget->backingStore();
        if (!widget->isVisible() || !window || !window->isExposed() || !buffer || buffer->size().isEmpty())
            continue;
        buffer->flush(QRegion(QRect(QPoint(), widget->size())), window);
    }
    // A round trip: the server has then handled everything sent before, the closed
    // windows' unmapping included.
    const X11Reply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace quorvel
