#include "platform/linux/x11/x11_window_raiser.h"

#include <QMutexLocker>
#include <cstdlib>
#include <cstring>

namespace quorvel {

namespace {

// The request comes from a pager-like tool acting for the user, which window managers
// honour without focus-stealing checks.
constexpr quint32 pagerSource = 2;

} // namespace

X11WindowRaiser::X11WindowRaiser(const QByteArray& displayName)
{
    server = X11Connection::open(displayName);
    if (!server)
        return;
    connection = server->xcb();
    root = server->root();
    const char name[] = "_NET_ACTIVE_WINDOW";
    if (auto* reply =
            xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr)) {
        activeWindow = reply->atom;
        std::free(reply);
    }
}

X11WindowRaiser::~X11WindowRaiser() = default;

bool X11WindowRaiser::raise(quint32 window)
{
    QMutexLocker locker(&mutex);
    if (!connection || xcb_connection_has_error(connection) || root == XCB_NONE)
        return false;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = activeWindow;
    message.data.data32[0] = pagerSource;
    message.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    const quint32 above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    return !xcb_connection_has_error(connection);
}

} // namespace quorvel
