#include "platform/linux/x11/x11_display.h"

#include <QGuiApplication>

#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <optional>

namespace quorvel {

QByteArray qtX11DisplayName()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display())
        return {};
    return QByteArray(DisplayString(x11->display()));
}

X11Connection::X11Connection(xcb_connection_t* connection, xcb_window_t root)
    : connection(connection)
    , rootWindow(root)
{
}

X11Connection::~X11Connection()
{
    xcb_disconnect(connection);
}

std::unique_ptr<X11Connection> X11Connection::open(const QByteArray& displayName)
{
    if (displayName.isEmpty())
        return nullptr;
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(displayName.constData(), &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem == 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    std::unique_ptr<X11Connection> opened(new X11Connection(connection, screens.data->root));
    opened->supportingCheck = opened->atoms({"_NET_SUPPORTING_WM_CHECK"}).first();
    return opened;
}

QList<xcb_atom_t> X11Connection::atoms(const QList<const char*>& names) const
{
    QList<xcb_intern_atom_cookie_t> cookies;
    for (const char* name : names)
        cookies.append(xcb_intern_atom(connection, 0, std::uint16_t(std::strlen(name)), name));
    QList<xcb_atom_t> interned;
    for (const auto cookie : cookies) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
        interned.append(reply ? reply->atom : XCB_NONE);
        std::free(reply);
    }
    return interned;
}

bool X11Connection::windowManagerRuns() const
{
    const auto checkWindowOf = [this](xcb_window_t window) -> std::optional<xcb_window_t> {
        const X11Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, supportingCheck, XCB_ATOM_WINDOW, 0, 1), nullptr));
        if (!reply || reply->type != XCB_ATOM_WINDOW || reply->format != 32 || reply->value_len < 1)
            return std::nullopt;
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.get()));
    };
    const auto named = checkWindowOf(rootWindow);
    if (!named)
        return true;
    // The manager's window names itself while it lives; a destroyed one answers nothing.
    return checkWindowOf(*named) == named;
}

} // namespace quorvel
