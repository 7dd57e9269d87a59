#include "x11_event_poster.h"

#include "platform/linux/x11_display.h"

#include <xcb/xtest.h>

#include <cmath>
#include <cstdlib>

namespace quorvel {

namespace {

constexpr std::uint8_t wheelUpButton = 4;
constexpr std::uint8_t wheelDownButton = 5;

} // namespace

X11EventPoster::X11EventPoster(const QByteArray& displayName, qreal pixelsPerPoint)
    : connection(X11Connection::open(displayName))
    , pixelsPerPoint(pixelsPerPoint)
{
}

X11EventPoster::~X11EventPoster() = default;

void X11EventPoster::movePointer(QPointF point)
{
    QMutexLocker locker(&lock);
    movePointerLocked(point);
    if (connection)
        std::free(xcb_get_input_focus_reply(connection->xcb(), xcb_get_input_focus(connection->xcb()), nullptr));
}

void X11EventPoster::movePointerLocked(QPointF point)
{
    if (!connection)
        return;
    const auto x = static_cast<std::int16_t>(std::lround(point.x() * pixelsPerPoint));
    const auto y = static_cast<std::int16_t>(std::lround(point.y() * pixelsPerPoint));
    xcb_test_fake_input(connection->xcb(), XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, connection->root(), x, y, 0);
}

void X11EventPoster::postScrollWheel(int clicks, QPointF point)
{
    QMutexLocker locker(&lock);
    if (!connection || clicks == 0)
        return;
    movePointerLocked(point);
    const std::uint8_t button = clicks > 0 ? wheelUpButton : wheelDownButton;
    for (int i = 0; i < std::abs(clicks); ++i) {
        xcb_test_fake_input(connection->xcb(), XCB_BUTTON_PRESS, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(connection->xcb(), XCB_BUTTON_RELEASE, button, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    // A round trip: the server has taken every click before the caller waits for the page.
    std::free(xcb_get_input_focus_reply(connection->xcb(), xcb_get_input_focus(connection->xcb()), nullptr));
}

} // namespace quorvel
