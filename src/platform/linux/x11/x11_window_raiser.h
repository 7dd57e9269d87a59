#pragma once

#include "platform/linux/x11/x11_display.h"

#include <memory>

#include <QByteArray>
#include <QMutex>
#include <xcb/xcb.h>

namespace quorvel {

// Brings one X window to the front the way pagers do: by asking the window manager to
// activate it (EWMH), and by raising it where no window manager runs.
class X11WindowRaiser {
public:
    explicit X11WindowRaiser(const QByteArray& displayName);
    ~X11WindowRaiser();
    X11WindowRaiser(const X11WindowRaiser&) = delete;
    X11WindowRaiser& operator=(const X11WindowRaiser&) = delete;

    // False without a display or when the server refused.
    bool raise(quint32 window);

private:
    QMutex mutex;
    std::unique_ptr<X11Connection> server;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = XCB_NONE;
    xcb_atom_t activeWindow = XCB_NONE;
};

} // namespace quorvel
