#include "platform/linux/x11/x11_client_windows.h"

#include "platform/linux/x11/x11_display.h"
#include "platform/linux/x11/x11_event_reader.h"

#include <cstdlib>

namespace quorvel {

namespace {

using PropertyReply = X11Reply<xcb_get_property_reply_t>;

constexpr std::uint32_t propertyWords = 1024;

// Sent as a pager would: the user asked for the window through us, so the window manager
// need not weigh it against focus stealing.
constexpr std::uint32_t sourceIsPager = 2;

QList<quint32> wordsOf(const xcb_get_property_reply_t* reply)
{
    QList<quint32> words;
    if (!reply || reply->format != 32)
        return words;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
    for (std::uint32_t i = 0; i < reply->value_len; ++i)
        words.append(values[i]);
    return words;
}

QByteArray bytesOf(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type == XCB_NONE)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply)};
}

} // namespace

X11ClientWindows::X11ClientWindows(const QByteArray& displayName, QObject* parent)
    : QObject(parent)
    , connection(X11Connection::open(displayName))
{
    if (!connection)
        return;
    atoms = connection->atoms({"_NET_CLIENT_LIST", "_NET_CLIENT_LIST_STACKING", "_NET_ACTIVE_WINDOW", "_NET_SUPPORTED",
                               "_NET_WM_PID", "_NET_WM_NAME", "UTF8_STRING", "_NET_WM_WINDOW_TYPE",
                               "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_DIALOG", "QUORVEL_TIMESTAMP"});
    xcb_connection_t* xcb = connection->xcb();
    const std::uint32_t rootEvents = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(xcb, connection->root(), XCB_CW_EVENT_MASK, &rootEvents);
    probe = xcb_generate_id(xcb);
    const std::uint32_t probeEvents = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(xcb, XCB_COPY_FROM_PARENT, probe, connection->root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &probeEvents);
    xcb_flush(xcb);
    events = std::make_unique<X11EventReader>(
        xcb, [this](const xcb_generic_event_t& event) { changePending = changePending || isChange(&event); },
        [this] { tellPendingChange(); });
}

X11ClientWindows::~X11ClientWindows() = default;

QList<xcb_window_t> X11ClientWindows::windowList(Atom property) const
{
    xcb_connection_t* xcb = connection->xcb();
    const PropertyReply reply(xcb_get_property_reply(
        xcb, xcb_get_property(xcb, 0, connection->root(), atoms[property], XCB_ATOM_WINDOW, 0, propertyWords * 8),
        nullptr));
    QList<xcb_window_t> windows;
    for (const quint32 word : wordsOf(reply.get()))
        windows.append(word);
    return windows;
}

bool X11ClientWindows::windowManagerLists() const
{
    xcb_connection_t* xcb = connection->xcb();
    const PropertyReply reply(xcb_get_property_reply(
        xcb, xcb_get_property(xcb, 0, connection->root(), atoms[clientList], XCB_ATOM_WINDOW, 0, 0), nullptr));
    return reply && reply->type != XCB_NONE && connection->windowManagerRuns();
}

QList<xcb_window_t> X11ClientWindows::mappedTopLevels() const
{
    xcb_connection_t* xcb = connection->xcb();
    X11Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(xcb, xcb_query_tree(xcb, connection->root()), nullptr));
    QList<xcb_window_t> mapped;
    if (!tree)
        return mapped;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    QList<xcb_get_window_attributes_cookie_t> cookies;
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        cookies.append(xcb_get_window_attributes(xcb, children[i]));
    for (int i = 0; i < cookies.size(); ++i) {
        X11Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(xcb, cookies[i], nullptr));
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE && !attributes->override_redirect)
            mapped.append(children[i]);
    }
    return mapped;
}

QList<X11ClientWindows::Client> X11ClientWindows::clients() const
{
    if (!connection)
        return {};
    const bool managed = windowManagerLists();
    listedByWindowManager = managed;
    const QList<xcb_window_t> windows = managed ? windowList(clientList) : mappedTopLevels();

    xcb_connection_t* xcb = connection->xcb();
    const auto ask = [&](xcb_window_t window, xcb_atom_t property) {
        return xcb_get_property(xcb, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, propertyWords);
    };
    struct Asked {
        xcb_get_property_cookie_t pid, wmClass, netName, name, type;
    };
    QList<Asked> asked;
    for (const xcb_window_t window : windows)
        asked.append({ask(window, atoms[netWmPid]), ask(window, XCB_ATOM_WM_CLASS), ask(window, atoms[netWmName]),
                      ask(window, XCB_ATOM_WM_NAME), ask(window, atoms[windowType])});

    QList<Client> found;
    for (int i = 0; i < windows.size(); ++i) {
        const auto answer = [&](xcb_get_property_cookie_t cookie) {
            return PropertyReply(xcb_get_property_reply(xcb, cookie, nullptr));
        };
        const PropertyReply pid = answer(asked[i].pid), wmClass = answer(asked[i].wmClass),
                            netName = answer(asked[i].netName), name = answer(asked[i].name),
                            type = answer(asked[i].type);
        Client client;
        client.window = windows[i];
        if (const QList<quint32> value = wordsOf(pid.get()); !value.isEmpty() && value.first() > 0)
            client.processIdentifier = qint32(value.first());
        const QList<QByteArray> classes = bytesOf(wmClass.get()).split('\0');
        client.instanceName = QString::fromLocal8Bit(classes.value(0));
        client.className = QString::fromLocal8Bit(classes.value(1));
        if (!managed && client.className.isEmpty() && client.instanceName.isEmpty())
            continue; // a helper window of the server's or a toolkit's, no application's
        client.title = netName && netName->type == atoms[utf8String] ? QString::fromUtf8(bytesOf(netName.get()))
                                                                     : QString::fromLocal8Bit(bytesOf(name.get()));
        // A window names its types most specific first; one without a type is ordinary.
        const QList<quint32> types = wordsOf(type.get());
        client.isNormal = types.isEmpty() || types.first() == atoms[typeNormal] || types.first() == atoms[typeDialog];
        found.append(client);
    }
    return found;
}

QList<xcb_window_t> X11ClientWindows::stackingOrder() const
{
    if (!connection)
        return {};
    if (windowManagerLists())
        return windowList(clientListStacking);
    return mappedTopLevels();
}

std::optional<xcb_window_t> X11ClientWindows::activeWindow() const
{
    if (!connection)
        return std::nullopt;
    xcb_connection_t* xcb = connection->xcb();
    if (windowManagerLists()) {
        const QList<xcb_window_t> active = windowList(activeWindowAtom);
        if (active.isEmpty() || active.first() == XCB_NONE)
            return std::nullopt;
        return active.first();
    }
    // Without a window manager the focus is the only sign of the front window.
    X11Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(xcb, xcb_get_input_focus(xcb), nullptr));
    if (!focus || focus->focus == XCB_NONE || focus->focus == XCB_INPUT_FOCUS_POINTER_ROOT)
        return std::nullopt;
    // The focus may sit in a child; the top-level window below the root counts.
    xcb_window_t window = focus->focus;
    for (;;) {
        X11Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(xcb, xcb_query_tree(xcb, window), nullptr));
        if (!tree || window == connection->root())
            return std::nullopt;
        if (tree->parent == connection->root())
            return window;
        window = tree->parent;
    }
}

bool X11ClientWindows::windowManagerActivates() const
{
    if (!windowManagerLists())
        return false;
    return windowList(supported).contains(atoms[activeWindowAtom]);
}

xcb_timestamp_t X11ClientWindows::serverTime()
{
    // The server stamps every property change; an empty append to a window of our own
    // changes nothing and answers with the time.
    xcb_connection_t* xcb = connection->xcb();
    xcb_change_property(xcb, XCB_PROP_MODE_APPEND, probe, atoms[timestampProbe], XCB_ATOM_CARDINAL, 32, 0, nullptr);
    xcb_flush(xcb);
    while (xcb_generic_event_t* event = xcb_wait_for_event(xcb)) {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        const bool isProbe = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY && property->window == probe;
        const xcb_timestamp_t time = isProbe ? property->time : XCB_CURRENT_TIME;
        changePending = changePending || isChange(event);
        std::free(event);
        if (isProbe)
            return time;
    }
    return XCB_CURRENT_TIME;
}

bool X11ClientWindows::activate(xcb_window_t window)
{
    if (!connection || window == XCB_NONE)
        return false;
    xcb_connection_t* xcb = connection->xcb();
    const xcb_timestamp_t time = serverTime();
    if (windowManagerActivates()) {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = window;
        request.type = atoms[activeWindowAtom];
        request.data.data32[0] = sourceIsPager;
        request.data.data32[1] = time;
        request.data.data32[2] = activeWindow().value_or(XCB_NONE);
        xcb_send_event(xcb, 0, connection->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&request));
    } else {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(xcb, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(xcb, XCB_INPUT_FOCUS_PARENT, window, time);
        // Without a window manager nobody announces the new focus: the change is ours.
        changePending = true;
    }
    xcb_flush(xcb);
    // Once the caller is done: our own change where nobody announces it, then what the round
    // trips above and those of the change's listeners took off the socket.
    QMetaObject::invokeMethod(
        this,
        [this] {
            tellPendingChange();
            events->readEvents();
        },
        Qt::QueuedConnection);
    return !connection->isBroken();
}

bool X11ClientWindows::isChange(const xcb_generic_event_t* event) const
{
    switch (event->response_type & 0x7f) {
    case XCB_PROPERTY_NOTIFY: {
        const auto* property = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // A window manager that quits takes back what it supports.
        return property->window == connection->root() &&
            (property->atom == atoms[clientList] || property->atom == atoms[activeWindowAtom] ||
             property->atom == atoms[supported]);
    }
    // The windows go back to the root when their window manager quits.
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->parent == connection->root();
    // Without a window manager the root's own children are the application windows.
    case XCB_MAP_NOTIFY:
    case XCB_UNMAP_NOTIFY:
    case XCB_DESTROY_NOTIFY:
        return !listedByWindowManager;
    default:
        return false;
    }
}

void X11ClientWindows::tellPendingChange()
{
    if (std::exchange(changePending, false))
        Q_EMIT changed();
}

} // namespace quorvel
