#pragma once

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <cstdint>

namespace quorvel::test {

// A second X client for tests: makes and dresses windows the way applications and a window
// manager would, and types and clicks through the server's test extension as a person would.
class X11TestClient {
public:
    explicit X11TestClient(const QByteArray& display);
    ~X11TestClient();
    X11TestClient(const X11TestClient&) = delete;
    X11TestClient& operator=(const X11TestClient&) = delete;

    bool isConnected() const { return !xcb_connection_has_error(connection); }

    xcb_window_t create(QRect geometry, bool overrideRedirect = false);
    void map(xcb_window_t window);
    void raise(xcb_window_t window);
    void setCardinals(xcb_window_t window, const char* name, const QList<quint32>& values,
                      xcb_atom_t type = XCB_ATOM_CARDINAL);
    void setAtoms(xcb_window_t window, const char* name, const QList<const char*>& values);
    void setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& text);
    xcb_atom_t atom(const char* name);

    // Input through XTest; keys are X key codes (evdev code + 8).
    void pressKey(std::uint8_t keycode);
    void releaseKey(std::uint8_t keycode);
    // The X key codes the server holds down, pressed by any client.
    QList<std::uint8_t> keysDown();
    // Lets go of every key the server holds down: an application ended in the middle of a
    // chord leaves its keys pressed for whoever comes next.
    void releaseHeldKeys();
    // Presses the modifiers in order, taps the key, releases the modifiers in reverse.
    void tapChord(const QList<std::uint8_t>& modifiers, std::uint8_t keycode);
    void movePointer(QPoint to);
    void pressButton(std::uint8_t button);
    void releaseButton(std::uint8_t button);
    void click(QPoint at, std::uint8_t button = 1);
    // Presses at `from`, moves in `steps` motions, releases at `to`.
    void drag(QPoint from, QPoint to, int steps = 8);
    // The key code that types `keysym` on the server's current keymap, or 0.
    std::uint8_t keycodeOf(std::uint32_t keysym);

    // After one round trip the server has done everything asked before it.
    void sync();
    // Draws over `area` of the screen once. A fresh virtual X server has never drawn most of
    // its screen, and the first drawing to each part of it costs the server more than all
    // later ones; a real display has been drawn over long before.
    void drawOverOnce(QRect area);

    xcb_connection_t* const connection;
    xcb_window_t root = XCB_NONE;

private:
    void fake(std::uint8_t type, std::uint8_t detail, QPoint at = {});
};

} // namespace quorvel::test
