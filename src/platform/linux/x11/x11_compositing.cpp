#include "platform/linux/x11/x11_compositing.h"

#include "platform/linux/x11/x11_display.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

#include <cstdint>

namespace quorvel {

bool qtWindowsBlendTranslucency()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return true;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display() || !x11->connection())
        return true;
    xcb_connection_t* connection = x11->connection();
    const QByteArray selection = "_NET_WM_CM_S" + QByteArray::number(DefaultScreen(x11->display()));
    const X11Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, std::uint16_t(selection.size()), selection.constData()), nullptr));
    if (!atom)
        return false;
    const X11Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    return owner && owner->owner != XCB_NONE;
}

} // namespace quorvel
