#include "platform/qt/lost_window_watch.h"

#include <QCoreApplication>
#include <QTimer>

#include <xcb/xcb.h>

namespace quorvel {

LostWindowWatch::LostWindowWatch(QWidget& window, std::function<void()> lost)
    : QObject(&window)
    , window(&window)
    , lost(std::move(lost))
{
    QCoreApplication::instance()->installNativeEventFilter(this);
}

LostWindowWatch::~LostWindowWatch()
{
    QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool LostWindowWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (reported || !window || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return false;
    // Qt forgets the id of a window it destroys itself before the server's notice comes,
    // so a match is always someone else's doing.
    const WId native = window->internalWinId();
    if (native == 0 || reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window != native)
        return false;
    reported = true;
    // Not from inside Qt's event dispatch: the owner may delete the window and this watch.
    QTimer::singleShot(0, this, [this] {
        if (lost)
            lost();
    });
    return false;
}

} // namespace quorvel
