#include "platform/key_codes.h"
#include "platform/linux/x11/xtest_event_poster.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace quorvel::test {
namespace {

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

TEST(X11EventPoster, letsGoOfWhatItHoldsWhenItEnds)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    X11TestClient client(RealDesktop::shared()->display());
    ASSERT_TRUE(client.isConnected());
    {
        // A paste cut short between its press and its release: Ctrl and V are down.
        XTestEventPoster poster(RealDesktop::shared()->display());
        ASSERT_TRUE(poster.postKeyEvent(9 /* V */, true, keyFlag::command));
        ASSERT_TRUE(poster.postMouseEvent(EventPoster::MouseEvent::leftMouseDown, QPointF(5, 5)));
        client.sync();
        EXPECT_EQ(client.keysDown().size(), 2);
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
