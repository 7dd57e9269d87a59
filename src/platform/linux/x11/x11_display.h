#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quorvel {

// Frees what xcb hands back for a reply; `X11Reply<T>` owns one.
struct FreeX11Reply {
    void operator()(void* reply) const { std::free(reply); }
};
template <typename T> using X11Reply = std::unique_ptr<T, FreeX11Reply>;

// The X server that the X11 backends talk to: the one Qt opened its own connection to,
// so that a display given with "-display :N", or found without $DISPLAY, counts. Empty
// when Qt does not run on X11 (Wayland, the offscreen platform of tests); tests name
// their server instead.
QByteArray qtX11DisplayName();

// A client connection of its own to an X server, for a backend that reads its own events
// or asks from another thread; with the root window of the display's screen.
class X11Connection {
public:
    // None when the server cannot be reached (or the name is empty).
    static std::unique_ptr<X11Connection> open(const QByteArray& displayName);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    xcb_connection_t* xcb() const { return connection; }
    xcb_window_t root() const { return rootWindow; }
    bool isBroken() const { return xcb_connection_has_error(connection) != 0; }
    // The atoms of these names, in order, asked in one round trip; XCB_NONE for a failure.
    QList<xcb_atom_t> atoms(const QList<const char*>& names) const;
    // False when the root names a window manager's check window that is gone: a window
    // manager that quit may leave its client list and active window on the root, stale.
    // True when a manager's check window answers, or when none is named at all.
    bool windowManagerRuns() const;

private:
    X11Connection(xcb_connection_t* connection, xcb_window_t root);

    xcb_connection_t* connection;
    xcb_window_t rootWindow;
    xcb_atom_t supportingCheck = XCB_NONE;
};

} // namespace quorvel
