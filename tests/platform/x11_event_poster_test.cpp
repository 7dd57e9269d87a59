#include "platform/key_codes.h"
#include "platform/linux/x11/xtest_event_poster.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The wheel buttons that reach a window, read off its own connection.
QList<int> wheelButtons(X11TestClient& client)
{
    QList<int> buttons;
    client.sync();
    while (xcb_generic_event_t* event = xcb_poll_for_event(client.connection)) {
        if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS)
            buttons.append(reinterpret_cast<xcb_button_press_event_t*>(event)->detail);
        std::free(event);
    }
    return buttons;
}

TEST(X11EventPoster, movesThePointerAndTurnsTheWheelWhereItPoints)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    X11TestClient client(RealDesktop::shared()->display());
    ASSERT_TRUE(client.isConnected());
    const xcb_window_t window = client.create(QRect(300, 200, 400, 300), true);
    const quint32 mask = XCB_EVENT_MASK_BUTTON_PRESS;
    xcb_change_window_attributes(client.connection, window, XCB_CW_EVENT_MASK, &mask);
    client.map(window);
    client.raise(window);
    client.sync();

    XTestEventPoster poster(RealDesktop::shared()->display(), 2.0); // two pixels per point
    poster.warpPointer(QPointF(250, 175));
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(client.connection, xcb_query_pointer(client.connection, client.root), nullptr);
    ASSERT_NE(pointer, nullptr);
    EXPECT_EQ(QPoint(pointer->root_x, pointer->root_y), QPoint(500, 350));
    std::free(pointer);

    poster.postScrollWheel(2, QPointF(250, 175));
    poster.postScrollWheel(-3, QPointF(250, 175));
    EXPECT_EQ(wheelButtons(client), (QList<int>{4, 4, 5, 5, 5}));

    poster.postScrollWheel(1, QPointF(10, 10)); // outside the window: not ours
    EXPECT_TRUE(wheelButtons(client).isEmpty());
}

// The server repeats a key held past its delay: a paste whose V went up late, behind a busy
// main thread, pasted twice.
TEST(X11EventPoster, aKeyGoesDownOnceHoweverLateItsReleaseComes)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    X11TestClient client(RealDesktop::shared()->display());
    ASSERT_TRUE(client.isConnected());
    const xcb_window_t window = client.create({0, 0, 40, 40}, true);
    const std::uint32_t keyPresses[] = {XCB_EVENT_MASK_KEY_PRESS};
    xcb_change_window_attributes(client.connection, window, XCB_CW_EVENT_MASK, keyPresses);
    client.map(window);
    xcb_set_input_focus(client.connection, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    client.sync();

    const std::uint8_t v = client.keycodeOf(XKB_KEY_v);
    XTestEventPoster poster(RealDesktop::shared()->display());
    ASSERT_TRUE(poster.postKeyEvent(9 /* V */, true, keyFlag::command));
    // Longer than the server waits before it repeats a held key.
    RealDesktop::waitUntil([] { return false; }, 1200ms);
    ASSERT_TRUE(poster.postKeyEvent(9, false, keyFlag::command));
    client.sync();
    int presses = 0;
    while (xcb_generic_event_t* event = xcb_poll_for_event(client.connection)) {
        if ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
            reinterpret_cast<xcb_key_press_event_t*>(event)->detail == v)
            ++presses;
        std::free(event);
    }
    xcb_destroy_window(client.connection, window);
    client.sync();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(client.keysDown().isEmpty());
}

TEST(X11EventPoster, letsGoOfWhatItHoldsWhenItEnds)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    X11TestClient client(RealDesktop::shared()->display());
    ASSERT_TRUE(client.isConnected());
    {
        // A paste cut short before its release: Ctrl is down, and the left button.
        XTestEventPoster poster(RealDesktop::shared()->display());
        ASSERT_TRUE(poster.postKeyEvent(55 /* Ctrl */, true, keyFlag::command));
        ASSERT_TRUE(poster.postMouseEvent(EventPoster::MouseEvent::leftMouseDown, QPointF(5, 5)));
        client.sync();
        EXPECT_EQ(client.keysDown().size(), 1);
    }
    client.sync();
    EXPECT_TRUE(client.keysDown().isEmpty()) << "keys left down: " << client.keysDown().size();
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(client.connection, xcb_query_pointer(client.connection, client.root), nullptr);
    ASSERT_NE(pointer, nullptr);
    EXPECT_FALSE(pointer->mask & XCB_BUTTON_MASK_1) << "the left button is let go";
    std::free(pointer);
}

} // namespace
} // namespace quorvel::test
