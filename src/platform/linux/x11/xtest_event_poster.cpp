#include "platform/linux/x11/xtest_event_poster.h"

#include "platform/key_codes.h"

#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <xcb/xtest.h>

namespace quorvel {

namespace {

constexpr quint8 leftButton = 1;
constexpr quint8 wheelUpButton = 4;
constexpr quint8 wheelDownButton = 5;

// The modifier keys held for each flag, in the order they go down: the command flag is
// Ctrl, option is Alt and control is Super, as everywhere in the stored shortcuts.
constexpr std::pair<quint64, quint32> modifierKeys[] = {
    {keyFlag::command, 29 /* KEY_LEFTCTRL */},
    {keyFlag::shift, 42 /* KEY_LEFTSHIFT */},
    {keyFlag::option, 56 /* KEY_LEFTALT */},
    {keyFlag::control, 125 /* KEY_LEFTMETA */},
};

constexpr quint64 heldModifiers = keyFlag::command | keyFlag::shift | keyFlag::option | keyFlag::control;

bool isModifierKey(quint32 evdev)
{
    constexpr quint32 rightHandModifiers[] = {97 /* KEY_RIGHTCTRL */, 54 /* KEY_RIGHTSHIFT */, 100 /* KEY_RIGHTALT */,
                                              126 /* KEY_RIGHTMETA */};
    return std::any_of(std::begin(modifierKeys), std::end(modifierKeys),
                       [evdev](const auto& modifier) { return modifier.second == evdev; }) ||
        std::find(std::begin(rightHandModifiers), std::end(rightHandModifiers), evdev) != std::end(rightHandModifiers);
}

} // namespace

XTestEventPoster::XTestEventPoster(const QByteArray& displayName, qreal pixelsPerPoint)
    : pixelsPerPoint(pixelsPerPoint)
    , displayName(displayName)
{
    server = X11Connection::open(displayName);
    if (!server)
        return;
    connection = server->xcb();
    root = server->root();
}

XTestEventPoster::~XTestEventPoster()
{
    QMutexLocker locker(&mutex);
    if (isConnected())
        releaseHeldInput();
}

void XTestEventPoster::releaseHeldInput()
{
    if (heldKeys.isEmpty() && heldButtons.isEmpty())
        return;
    for (const quint8 key : QSet(heldKeys))
        fake(XCB_KEY_RELEASE, key);
    for (const quint8 button : QSet(heldButtons))
        fake(XCB_BUTTON_RELEASE, button);
    flush();
}

bool XTestEventPoster::isConnected() const
{
    return connection && !xcb_connection_has_error(connection) && root != XCB_NONE;
}

std::optional<QPointF> XTestEventPoster::pointerLocation()
{
    QMutexLocker locker(&mutex);
    if (!isConnected())
        return std::nullopt;
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
    if (!reply)
        return std::nullopt;
    return QPointF(reply->root_x / pixelsPerPoint, reply->root_y / pixelsPerPoint);
}

bool XTestEventPoster::postMouseEvent(MouseEvent event, QPointF point)
{
    QMutexLocker locker(&mutex);
    if (!isConnected())
        return false;
    // The button goes down and up where the point is, so the pointer moves there first.
    fake(XCB_MOTION_NOTIFY, 0, point);
    fake(event == MouseEvent::leftMouseDown ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, leftButton);
    return flush();
}

bool XTestEventPoster::warpPointer(QPointF point)
{
    QMutexLocker locker(&mutex);
    if (!isConnected())
        return false;
    fake(XCB_MOTION_NOTIFY, 0, point);
    return flush();
}

bool XTestEventPoster::postScrollWheel(int clicks, QPointF point)
{
    QMutexLocker locker(&mutex);
    if (!isConnected())
        return false;
    fake(XCB_MOTION_NOTIFY, 0, point);
    const quint8 button = clicks > 0 ? wheelUpButton : wheelDownButton;
    for (int i = 0; i < std::abs(clicks); ++i) {
        fake(XCB_BUTTON_PRESS, button);
        fake(XCB_BUTTON_RELEASE, button);
    }
    return flush();
}

bool XTestEventPoster::postKeyEvent(quint32 keyCode, bool down, quint64 flags)
{
    const auto evdev = evdevCodeForKeyCode(keyCode);
    QMutexLocker locker(&mutex);
    if (!isConnected() || !evdev)
        return false;
    const auto key = quint8(*evdev + xKeycodeOffset);
    if (down) {
        QSet<quint8> pressed{key};
        for (const auto& [flag, modifier] : modifierKeys)
            if (flags & flag)
                pressed.insert(quint8(modifier + xKeycodeOffset));
        noteBeforePressing(pressed);
        for (const auto& [flag, modifier] : modifierKeys)
            if (flags & flag)
                fake(XCB_KEY_PRESS, quint8(modifier + xKeycodeOffset));
        fake(XCB_KEY_PRESS, key);
        if (isModifierKey(*evdev))
            return flush();
        // The server repeats a key held past its delay, and our release may come late behind
        // a busy thread: a paste would land twice. So the key goes up by the server's clock.
        const bool taken = flush();
        fake(XCB_KEY_RELEASE, key, {}, keyHold);
        xcb_flush(connection);
        return taken;
    }
    // A key the server lets go by itself, without modifiers, leaves nothing to send: a round
    // trip now would only wait for the server's own release.
    if (!heldKeys.contains(key) && (flags & heldModifiers) == 0)
        return true;
    if (heldKeys.contains(key))
        fake(XCB_KEY_RELEASE, key);
    for (auto each = std::rbegin(modifierKeys); each != std::rend(modifierKeys); ++each)
        if (flags & each->first)
            fake(XCB_KEY_RELEASE, quint8(each->second + xKeycodeOffset));
    return flush();
}

quint64 XTestEventPoster::heldModifierFlags()
{
    QMutexLocker locker(&mutex);
    if (!isConnected())
        return 0;
    std::unique_ptr<xcb_query_pointer_reply_t, decltype(&std::free)> reply(
        xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr), &std::free);
    if (!reply)
        return 0;
    // The server's modifier state, mapped back as the modifier keys above are.
    constexpr std::pair<quint16, quint64> stateFlags[] = {
        {XCB_MOD_MASK_CONTROL, keyFlag::command},
        {XCB_MOD_MASK_SHIFT, keyFlag::shift},
        {XCB_MOD_MASK_1, keyFlag::option},
        {XCB_MOD_MASK_4, keyFlag::control},
    };
    quint64 flags = 0;
    for (const auto& [mask, flag] : stateFlags)
        if (reply->mask & mask)
            flags |= flag;
    return flags;
}

void XTestEventPoster::keepHeldKeysNoted(const QString& folder)
{
    QMutexLocker locker(&mutex);
    if (folder.isEmpty() || !isConnected())
        return;
    note.emplace(folder, displayName);
    // Only what the server still shows down: a key the user presses now is not ours to take.
    const QSet<quint8> leftDown = note->leftBehind() & keysDownOnServer();
    for (const quint8 key : leftDown)
        fake(XCB_KEY_RELEASE, key);
    if (!leftDown.isEmpty()) {
        flush();
        qInfo("Let go of %lld keys that an ended copy left held down", qint64(leftDown.size()));
    }
    note->clear();
}

void XTestEventPoster::noteBeforePressing(const QSet<quint8>& keys)
{
    if (!note || notedKeys.contains(keys))
        return;
    notedKeys.unite(keys);
    if (!note->write(notedKeys))
        qWarning("Could not note the keys held down in %s", qPrintable(note->path()));
}

QSet<quint8> XTestEventPoster::keysDownOnServer()
{
    QSet<quint8> down;
    X11Reply<xcb_query_keymap_reply_t> keymap(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (!keymap)
        return down;
    for (int key = 8; key < 256; ++key)
        if (keymap->keys[key / 8] & (1 << (key % 8)))
            down.insert(quint8(key));
    return down;
}

void XTestEventPoster::fake(quint8 type, quint8 detail, QPointF point, std::chrono::milliseconds delay)
{
    switch (type) {
    case XCB_KEY_PRESS:
        heldKeys.insert(detail);
        break;
    case XCB_KEY_RELEASE:
        heldKeys.remove(detail);
        break;
    case XCB_BUTTON_PRESS:
        heldButtons.insert(detail);
        break;
    case XCB_BUTTON_RELEASE:
        heldButtons.remove(detail);
        break;
    default:
        break;
    }
    const bool motion = type == XCB_MOTION_NOTIFY;
    xcb_test_fake_input(connection, type, detail, quint32(delay.count()), motion ? root : XCB_NONE,
                        qint16(std::lround(point.x() * pixelsPerPoint)),
                        qint16(std::lround(point.y() * pixelsPerPoint)), 0);
}

bool XTestEventPoster::flush()
{
    // A round trip: the server has taken the events when this returns.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    const bool taken = !xcb_connection_has_error(connection);
    // Keys let go by the server's clock are up by now too.
    if (taken && note && heldKeys.isEmpty() && !notedKeys.isEmpty()) {
        notedKeys.clear();
        note->clear();
    }
    return taken;
}

} // namespace quorvel
