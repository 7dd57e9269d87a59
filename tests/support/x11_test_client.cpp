#include "support/x11_test_client.h"

#include <xcb/xtest.h>

#include <cstdlib>

namespace quorvel::test {

X11TestClient::X11TestClient(const QByteArray& display)
    : connection(xcb_connect(display.constData(), nullptr))
{
    if (isConnected())
        root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
}

X11TestClient::~X11TestClient()
{
    xcb_disconnect(connection);
}

xcb_window_t X11TestClient::create(QRect geometry, bool overrideRedirect)
{
    const xcb_window_t window = xcb_generate_id(connection);
    const uint32_t values[] = {overrideRedirect ? 1u : 0u};
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, root, int16_t(geometry.x()), int16_t(geometry.y()),
                      uint16_t(geometry.width()), uint16_t(geometry.height()), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT, values);
    return window;
}

void X11TestClient::drawOverOnce(QRect area)
{
    const xcb_window_t cover = create(area, true);
    const uint32_t grey[] = {0x808080};
    xcb_change_window_attributes(connection, cover, XCB_CW_BACK_PIXEL, grey);
    map(cover);
    sync();
    xcb_destroy_window(connection, cover);
    sync();
}

void X11TestClient::map(xcb_window_t window)
{
    xcb_map_window(connection, window);
}

void X11TestClient::raise(xcb_window_t window)
{
    const uint32_t above[] = {XCB_STACK_MODE_ABOVE};
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, above);
}

void X11TestClient::setCardinals(xcb_window_t window, const char* name, const QList<quint32>& values, xcb_atom_t type)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, atom(name), type, 32, uint32_t(values.size()),
                        values.constData());
}

void X11TestClient::setAtoms(xcb_window_t window, const char* name, const QList<const char*>& values)
{
    QList<quint32> atoms;
    for (const char* value : values)
        atoms.append(atom(value));
    setCardinals(window, name, atoms, XCB_ATOM_ATOM);
}

void X11TestClient::setText(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, const QByteArray& text)
{
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, property, type, 8, uint32_t(text.size()),
                        text.constData());
}

xcb_atom_t X11TestClient::atom(const char* name)
{
    const auto cookie = xcb_intern_atom(connection, 0, uint16_t(qstrlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

void X11TestClient::fake(std::uint8_t type, std::uint8_t detail, QPoint at)
{
    xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, type == XCB_MOTION_NOTIFY ? root : XCB_NONE,
                        int16_t(at.x()), int16_t(at.y()), 0);
}

void X11TestClient::pressKey(std::uint8_t keycode)
{
    fake(XCB_KEY_PRESS, keycode);
}
void X11TestClient::releaseKey(std::uint8_t keycode)
{
    fake(XCB_KEY_RELEASE, keycode);
}

QList<std::uint8_t> X11TestClient::keysDown()
{
    QList<std::uint8_t> down;
    xcb_query_keymap_reply_t* keymap = xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr);
    if (!keymap)
        return down;
    for (int keycode = 8; keycode < 256; ++keycode)
        if (keymap->keys[keycode / 8] & (1 << (keycode % 8)))
            down.append(std::uint8_t(keycode));
    std::free(keymap);
    return down;
}

void X11TestClient::releaseHeldKeys()
{
    for (const std::uint8_t keycode : keysDown())
        releaseKey(keycode);
    sync();
}

void X11TestClient::tapChord(const QList<std::uint8_t>& modifiers, std::uint8_t keycode)
{
    for (const auto modifier : modifiers)
        pressKey(modifier);
    pressKey(keycode);
    releaseKey(keycode);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it)
        releaseKey(*it);
    sync();
}

void X11TestClient::movePointer(QPoint to)
{
    fake(XCB_MOTION_NOTIFY, 0, to);
}
void X11TestClient::pressButton(std::uint8_t button)
{
    fake(XCB_BUTTON_PRESS, button);
}
void X11TestClient::releaseButton(std::uint8_t button)
{
    fake(XCB_BUTTON_RELEASE, button);
}

void X11TestClient::click(QPoint at, std::uint8_t button)
{
    movePointer(at);
    pressButton(button);
    releaseButton(button);
    sync();
}

void X11TestClient::drag(QPoint from, QPoint to, int steps)
{
    movePointer(from);
    pressButton(1);
    for (int step = 1; step <= steps; ++step)
        movePointer(from + (to - from) * step / steps);
    releaseButton(1);
    sync();
}

std::uint8_t X11TestClient::keycodeOf(std::uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* mapping = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, setup->min_keycode, uint8_t(count)), nullptr);
    std::uint8_t found = 0;
    if (mapping) {
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(mapping);
        const int perCode = mapping->keysyms_per_keycode;
        for (int code = 0; code < count && !found; ++code)
            for (int level = 0; level < perCode; ++level)
                if (syms[code * perCode + level] == keysym) {
                    found = std::uint8_t(setup->min_keycode + code);
                    break;
                }
        std::free(mapping);
    }
    return found;
}

void X11TestClient::sync()
{
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

} // namespace quorvel::test
