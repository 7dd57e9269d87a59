#include "platform/linux/x11/x11_input_monitor.h"

#include "platform/key_codes.h"
#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_event_reader.h"
#include "platform/screens.h"

#include <QCursor>
#include <QGuiApplication>

#include <xcb/xinput.h>

#include <cstdlib>

namespace quorvel {

namespace {

std::optional<InputMonitor::MouseButton> mouseButton(std::uint32_t xButton)
{
    switch (xButton) {
    case 1:
        return InputMonitor::MouseButton::left;
    case 3:
        return InputMonitor::MouseButton::right;
    case 4:
    case 5:
    case 6:
    case 7:
        return std::nullopt; // the wheel scrolls; it does not press
    default:
        return InputMonitor::MouseButton::other;
    }
}

} // namespace

X11InputMonitor::X11InputMonitor(const Screens& screens, QByteArray displayName)
    : screens(screens)
    , displayName(std::move(displayName))
{
}

X11InputMonitor::~X11InputMonitor()
{
    events.reset();
}

bool X11InputMonitor::connectOnce()
{
    if (triedToConnect)
        return connection != nullptr;
    triedToConnect = true;
    auto opened = X11Connection::open(displayName);
    if (!opened)
        return false;
    xcb_connection_t* candidate = opened->xcb();
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(candidate, &xcb_input_id);
    if (!extension || !extension->present)
        return false;
    // Raw events reach every client only from version 2.1 of the extension on.
    auto* version = xcb_input_xi_query_version_reply(candidate, xcb_input_xi_query_version(candidate, 2, 2), nullptr);
    const bool recentEnough = version && (version->major_version > 2 || version->minor_version >= 1);
    std::free(version);
    if (!recentEnough)
        return false;

    x11 = std::move(opened);
    connection = candidate;
    inputOpcode = extension->major_opcode;
    root = x11->root();
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask{{XCB_INPUT_DEVICE_ALL_MASTER, 1},
           XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS};
    xcb_input_xi_select_events(connection, root, 1, &mask.head);
    xcb_flush(connection);

    events = std::make_unique<X11EventReader>(connection, [this](const xcb_generic_event_t& event) { take(event); });
    return true;
}

std::optional<InputMonitor::MonitorId>
X11InputMonitor::addGlobalMouseDownMonitor(std::function<void(const MouseDown&)> handler)
{
    return connectOnce() ? std::optional(handlers.addMouseDown(std::move(handler))) : std::nullopt;
}

std::optional<InputMonitor::MonitorId>
X11InputMonitor::addGlobalKeyDownMonitor(std::function<void(const KeyDown&)> handler)
{
    return connectOnce() ? std::optional(handlers.addKeyDown(std::move(handler))) : std::nullopt;
}

void X11InputMonitor::deliverPendingEvents()
{
    if (!connection)
        return;
    // A reply comes after every event the server sent before it.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    events->readEvents();
}

void X11InputMonitor::take(const xcb_generic_event_t& event)
{
    const auto& generic = reinterpret_cast<const xcb_ge_generic_event_t&>(event);
    if ((event.response_type & 0x7f) != XCB_GE_GENERIC || generic.extension != inputOpcode)
        return;
    // Both raw press events carry the button or keycode in the same place.
    const auto& press = reinterpret_cast<const xcb_input_raw_button_press_event_t&>(event);
    if (generic.event_type == XCB_INPUT_RAW_BUTTON_PRESS)
        buttonPressed(press.detail);
    else if (generic.event_type == XCB_INPUT_RAW_KEY_PRESS)
        keyPressed(press.detail);
}

void X11InputMonitor::buttonPressed(std::uint32_t xButton)
{
    const auto button = mouseButton(xButton);
    if (!handlers.watchMouseDowns() || !button || QGuiApplication::topLevelAt(QCursor::pos()))
        return;
    handlers.deliver(MouseDown{pointerLocation().value_or(QPointF()), *button});
}

void X11InputMonitor::keyPressed(std::uint32_t xKeycode)
{
    if (!handlers.watchKeyDowns() || QGuiApplication::focusWindow() || xKeycode < xKeycodeOffset)
        return;
    if (const auto keyCode = keyCodeForEvdevCode(xKeycode - xKeycodeOffset))
        handlers.deliver(KeyDown{std::uint16_t(*keyCode)});
}

std::optional<QPointF> X11InputMonitor::pointerLocation() const
{
    auto* pointer = xcb_query_pointer_reply(connection, xcb_query_pointer(connection, root), nullptr);
    if (!pointer)
        return std::nullopt;
    // The server counts device pixels; the screens and Qt count points.
    const qreal scale = screens.mainScreen().scale > 0 ? screens.mainScreen().scale : 1.0;
    const QPointF location(pointer->root_x / scale, pointer->root_y / scale);
    std::free(pointer);
    return fromQtGlobal(location, screens);
}

} // namespace quorvel
