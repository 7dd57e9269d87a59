#include "platform/linux/x11/x11_compositing.h"

#include "platform/linux/x11/x11_display.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTimer>

#include <X11/Xlib.h>
#include <xcb/xfixes.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace quorvel {

namespace {

struct QtConnection {
    xcb_connection_t* xcb = nullptr;
    int screen = 0;
};

std::optional<QtConnection> qtConnection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return std::nullopt;
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->display() || !x11->connection())
        return std::nullopt;
    return QtConnection{x11->connection(), DefaultScreen(x11->display())};
}

xcb_atom_t compositingSelection(const QtConnection& qt)
{
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(qt.screen);
    const X11Reply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        qt.xcb, xcb_intern_atom(qt.xcb, 0, std::uint16_t(name.size()), name.constData()), nullptr));
    return atom ? atom->atom : XCB_NONE;
}

} // namespace

bool qtWindowsBlendTranslucency()
{
    const std::optional<QtConnection> qt = qtConnection();
    if (!qt)
        return true;
    const xcb_atom_t selection = compositingSelection(*qt);
    if (selection == XCB_NONE)
        return false;
    const X11Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(qt->xcb, xcb_get_selection_owner(qt->xcb, selection), nullptr));
    return owner && owner->owner != XCB_NONE;
}

CompositingWatch::CompositingWatch(std::function<void()> changed, QObject* parent)
    : QObject(parent)
    , changed(std::move(changed))
{
    const std::optional<QtConnection> qt = qtConnection();
    if (!qt)
        return;
    const xcb_query_extension_reply_t* fixes = xcb_get_extension_data(qt->xcb, &xcb_xfixes_id);
    if (!fixes || !fixes->present)
        return;
    std::free(xcb_xfixes_query_version_reply(qt->xcb, xcb_xfixes_query_version(qt->xcb, 5, 0), nullptr));
    selection = compositingSelection(*qt);
    if (selection == XCB_NONE)
        return;
    noticeType = std::uint8_t(fixes->first_event + XCB_XFIXES_SELECTION_NOTIFY);
    auto roots = xcb_setup_roots_iterator(xcb_get_setup(qt->xcb));
    for (int index = 0; index < qt->screen && roots.rem > 1; ++index)
        xcb_screen_next(&roots);
    xcb_xfixes_select_selection_input(qt->xcb, roots.data->root, selection,
                                      XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY |
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(qt->xcb);
    QCoreApplication::instance()->installNativeEventFilter(this);
}

CompositingWatch::~CompositingWatch()
{
    if (noticeType != 0 && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool CompositingWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (noticeType == 0 || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != noticeType ||
        reinterpret_cast<const xcb_xfixes_selection_notify_event_t*>(event)->selection != selection)
        return false;
    // Not from inside Qt's event dispatch: the owner may redraw or delete windows.
    QTimer::singleShot(0, this, [this] {
        if (changed)
            changed();
    });
    return false;
}

} // namespace quorvel
