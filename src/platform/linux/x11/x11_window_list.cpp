#include "platform/linux/x11/x11_window_list.h"

#include "platform/linux/x11/x11_display.h"

#include <QFile>
#include <QMutexLocker>

#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>

namespace quorvel {

namespace {

// The atoms the list reads, interned once per connection.
enum Atom : std::size_t {
    clientListStacking,
    netWmName,
    utf8String,
    netWmPid,
    windowType,
    windowState,
    stateHidden,
    stateAbove,
    frameExtents,
    windowOpacity,
    typeDesktop,
    typeDock,
    typeToolbar,
    typeUtility,
    typeMenu,
    typePopupMenu,
    typeDropdownMenu,
    typeCombo,
    typeTooltip,
    typeNotification,
    typeDnd,
    atomCount,
};

constexpr std::array<const char*, atomCount> atomNames = {
    "_NET_CLIENT_LIST_STACKING",
    "_NET_WM_NAME",
    "UTF8_STRING",
    "_NET_WM_PID",
    "_NET_WM_WINDOW_TYPE",
    "_NET_WM_STATE",
    "_NET_WM_STATE_HIDDEN",
    "_NET_WM_STATE_ABOVE",
    "_NET_FRAME_EXTENTS",
    "_NET_WM_WINDOW_OPACITY",
    "_NET_WM_WINDOW_TYPE_DESKTOP",
    "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR",
    "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU",
    "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_COMBO",
    "_NET_WM_WINDOW_TYPE_TOOLTIP",
    "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_DND",
};

// Property values are few and short; longer titles are cut here.
constexpr uint32_t listPropertyWords = 1024;

QByteArray propertyBytes(const xcb_get_property_reply_t* reply)
{
    if (!reply || reply->type == XCB_NONE)
        return {};
    return {static_cast<const char*>(xcb_get_property_value(reply)), xcb_get_property_value_length(reply)};
}

QList<quint32> propertyWordsOf(const xcb_get_property_reply_t* reply)
{
    QList<quint32> words;
    if (!reply || reply->type == XCB_NONE || reply->format != 32)
        return words;
    const auto* values = static_cast<const quint32*>(xcb_get_property_value(reply));
    words.reserve(int(reply->value_len));
    for (uint32_t i = 0; i < reply->value_len; ++i)
        words.append(values[i]);
    return words;
}

// The second of WM_CLASS's two strings, the application's class ("Firefox").
QString classNameOf(const QByteArray& wmClass)
{
    const QList<QByteArray> parts = wmClass.split('\0');
    return parts.size() >= 2 ? QString::fromLocal8Bit(parts[1]) : QString();
}

QString processName(qint32 pid)
{
    QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

} // namespace

struct X11WindowList::Connection {
    std::unique_ptr<X11Connection> server;
    xcb_connection_t* xcb = nullptr;
    xcb_window_t root = XCB_NONE;
    std::array<xcb_atom_t, atomCount> atoms{};

    static std::unique_ptr<Connection> open(const QByteArray& displayName);
    bool isBroken() const { return server->isBroken(); }
    QList<WindowInfo> read(qreal pixelsPerPoint) const;

private:
    // Every request for one window, sent before any answer is awaited.
    struct Requests {
        xcb_window_t window;
        xcb_get_window_attributes_cookie_t attributes;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t origin;
        xcb_get_property_cookie_t netName, name, pid, wmClass, type, state, extents, opacity;
    };
    struct Answers {
        xcb_window_t window = XCB_NONE;
        bool overrideRedirect = false;
        std::optional<WindowInfo> info; // none for a window that is gone or takes no output
        bool typed = false;
    };

    xcb_get_property_cookie_t ask(xcb_window_t window, Atom property, xcb_atom_t type = XCB_GET_PROPERTY_TYPE_ANY) const
    {
        return xcb_get_property(xcb, 0, window, atoms[property], type, 0, listPropertyWords);
    }
    xcb_get_property_cookie_t ask(xcb_window_t window, xcb_atom_t property) const
    {
        return xcb_get_property(xcb, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, listPropertyWords);
    }
    template <typename Cookie, typename Fetch> auto reply(Cookie cookie, Fetch fetch) const
    {
        using Value = std::remove_pointer_t<decltype(fetch(xcb, cookie, nullptr))>;
        return X11Reply<Value>(fetch(xcb, cookie, nullptr));
    }
    X11Reply<xcb_get_property_reply_t> property(xcb_get_property_cookie_t cookie) const
    {
        return reply(cookie, xcb_get_property_reply);
    }

    Requests request(xcb_window_t window) const;
    Answers collect(const Requests& sent, qreal pixelsPerPoint) const;
    int layerOf(const QList<quint32>& types, const QList<quint32>& states) const;
};

std::unique_ptr<X11WindowList::Connection> X11WindowList::Connection::open(const QByteArray& displayName)
{
    auto server = X11Connection::open(displayName);
    if (!server)
        return nullptr;
    auto connection = std::make_unique<Connection>();
    connection->xcb = server->xcb();
    connection->root = server->root();
    const QList<xcb_atom_t> interned = server->atoms(QList<const char*>(atomNames.begin(), atomNames.end()));
    std::copy(interned.begin(), interned.end(), connection->atoms.begin());
    connection->server = std::move(server);
    return connection;
}

QList<WindowInfo> X11WindowList::Connection::read(qreal pixelsPerPoint) const
{
    const auto treeCookie = xcb_query_tree(xcb, root);
    const auto stackingCookie = ask(root, clientListStacking, XCB_ATOM_WINDOW);
    const auto tree = reply(treeCookie, xcb_query_tree_reply);
    const auto stacking = property(stackingCookie);
    if (!tree)
        return {};

    // Bottom to top, as the server and the window manager list them.
    QList<xcb_window_t> topLevels;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i)
        topLevels.append(children[i]);
    const QList<quint32> managed = propertyWordsOf(stacking.get());
    const bool windowManagerLists = stacking && stacking->type != XCB_NONE && server->windowManagerRuns();

    QList<Requests> sent;
    for (const xcb_window_t window : windowManagerLists ? managed + topLevels : topLevels)
        sent.append(request(window));
    QList<Answers> answers;
    for (const Requests& each : sent)
        answers.append(collect(each, pixelsPerPoint));

    // Under a window manager: its clients in its order, then the menus and tooltips it
    // does not manage. An untyped window that nobody manages is the server's or a helper's.
    const auto managedCount = windowManagerLists ? managed.size() : 0;
    QList<WindowInfo> frontToBack;
    for (qsizetype i = answers.size() - 1; i >= 0; --i) {
        const Answers& answer = answers[i];
        const bool isClient = i < managedCount;
        if (!answer.info || (!isClient && answer.overrideRedirect && !answer.typed))
            continue;
        if (windowManagerLists && !isClient && !answer.overrideRedirect)
            continue; // a frame of the window manager
        frontToBack.append(*answer.info);
    }
    return frontToBack;
}

X11WindowList::Connection::Requests X11WindowList::Connection::request(xcb_window_t window) const
{
    Requests sent{};
    sent.window = window;
    sent.attributes = xcb_get_window_attributes(xcb, window);
    sent.geometry = xcb_get_geometry(xcb, window);
    sent.origin = xcb_translate_coordinates(xcb, window, root, 0, 0);
    sent.netName = ask(window, netWmName);
    sent.name = ask(window, XCB_ATOM_WM_NAME);
    sent.pid = ask(window, netWmPid, XCB_ATOM_CARDINAL);
    sent.wmClass = ask(window, XCB_ATOM_WM_CLASS);
    sent.type = ask(window, windowType, XCB_ATOM_ATOM);
    sent.state = ask(window, windowState, XCB_ATOM_ATOM);
    sent.extents = ask(window, frameExtents, XCB_ATOM_CARDINAL);
    sent.opacity = ask(window, windowOpacity, XCB_ATOM_CARDINAL);
    return sent;
}

X11WindowList::Connection::Answers X11WindowList::Connection::collect(const Requests& sent, qreal pixelsPerPoint) const
{
    Answers answer;
    answer.window = sent.window;
    const auto attributes = reply(sent.attributes, xcb_get_window_attributes_reply);
    const auto geometry = reply(sent.geometry, xcb_get_geometry_reply);
    const auto origin = reply(sent.origin, xcb_translate_coordinates_reply);
    const auto netName = property(sent.netName);
    const auto name = property(sent.name);
    const auto pid = property(sent.pid);
    const auto wmClass = property(sent.wmClass);
    const auto type = property(sent.type);
    const auto state = property(sent.state);
    const auto extents = property(sent.extents);
    const auto opacity = property(sent.opacity);
    if (!attributes || !geometry || !origin || attributes->_class == XCB_WINDOW_CLASS_INPUT_ONLY)
        return answer;
    answer.overrideRedirect = attributes->override_redirect != 0;

    WindowInfo info;
    info.number = sent.window;
    if (const QList<quint32> value = propertyWordsOf(pid.get()); !value.isEmpty() && value.first() > 0)
        info.ownerPid = qint32(value.first());
    info.ownerName = classNameOf(propertyBytes(wmClass.get()));
    if (info.ownerName.isEmpty() && info.ownerPid)
        info.ownerName = processName(*info.ownerPid);
    if (netName && netName->type == atoms[utf8String])
        info.title = QString::fromUtf8(propertyBytes(netName.get()));
    else if (name && name->type != XCB_NONE)
        info.title = name->type == atoms[utf8String] ? QString::fromUtf8(propertyBytes(name.get()))
                                                     : QString::fromLatin1(propertyBytes(name.get()));

    const QList<quint32> types = propertyWordsOf(type.get());
    const QList<quint32> states = propertyWordsOf(state.get());
    answer.typed = !types.isEmpty();
    info.layer = layerOf(types, states);
    info.isOnScreen = attributes->map_state == XCB_MAP_STATE_VIEWABLE && !states.contains(atoms[stateHidden]);
    if (const QList<quint32> value = propertyWordsOf(opacity.get()); !value.isEmpty())
        info.alpha = qreal(value.first()) / qreal(0xffffffffu);

    // The frame the window manager draws around the window belongs to what the user sees.
    QList<quint32> frame = propertyWordsOf(extents.get());
    if (frame.size() != 4)
        frame = {0, 0, 0, 0};
    const qreal border = geometry->border_width;
    const qreal left = origin->dst_x - border - frame[0];
    const qreal top = origin->dst_y - border - frame[2];
    const qreal width = geometry->width + 2 * border + frame[0] + frame[1];
    const qreal height = geometry->height + 2 * border + frame[2] + frame[3];
    info.bounds = QRectF(left / pixelsPerPoint, top / pixelsPerPoint, width / pixelsPerPoint, height / pixelsPerPoint);
    answer.info = info;
    return answer;
}

int X11WindowList::Connection::layerOf(const QList<quint32>& types, const QList<quint32>& states) const
{
    // A window names its types most specific first.
    for (const quint32 type : types) {
        if (type == atoms[typeDesktop])
            return WindowLayer::desktop;
        if (type == atoms[typeDock])
            return WindowLayer::dock;
        if (type == atoms[typeMenu] || type == atoms[typePopupMenu] || type == atoms[typeDropdownMenu] ||
            type == atoms[typeCombo])
            return WindowLayer::popUpMenu;
        if (type == atoms[typeTooltip] || type == atoms[typeNotification] || type == atoms[typeDnd])
            return WindowLayer::overlay;
        if (type == atoms[typeUtility] || type == atoms[typeToolbar])
            return WindowLayer::floating;
    }
    return states.contains(atoms[stateAbove]) ? WindowLayer::floating : WindowLayer::normal;
}

X11WindowList::X11WindowList(QByteArray displayName, qreal pixelsPerPoint)
    : displayName(std::move(displayName))
    , pixelsPerPoint(pixelsPerPoint > 0 ? pixelsPerPoint : 1.0)
{
}

X11WindowList::~X11WindowList() = default;

X11WindowList::Connection* X11WindowList::connection() const
{
    if (openConnection && openConnection->isBroken())
        openConnection.reset();
    if (!openConnection && !displayName.isEmpty())
        openConnection = Connection::open(displayName);
    return openConnection.get();
}

QList<WindowInfo> X11WindowList::windows(WindowListOptions options) const
{
    QMutexLocker lock(&mutex);
    const Connection* x11 = connection();
    if (!x11)
        return {};
    QList<WindowInfo> listed = x11->read(pixelsPerPoint);
    listed.removeIf([&](const WindowInfo& window) {
        return (options.onScreenOnly && !window.isOnScreen) ||
            (options.excludeDesktopElements && window.layer == WindowLayer::desktop);
    });
    return listed;
}

std::optional<WindowInfo> X11WindowList::window(quint32 number) const
{
    for (const WindowInfo& window : windows({.onScreenOnly = false, .excludeDesktopElements = false}))
        if (window.number == number)
            return window;
    return std::nullopt;
}

} // namespace quorvel
