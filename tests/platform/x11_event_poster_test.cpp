#include "platform/key_codes.h"
#include "platform/linux/x11/xtest_event_poster.h"
#include "support/file_mode.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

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

// A copy killed in the middle of a paste cannot let go of Ctrl and V, and the server then
// repeats them into whatever the user does next; the next start lets go of them, and only
// of them.
TEST(X11EventPoster, theNextStartLetsGoOfKeysThatAKilledCopyHeld)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    const QByteArray display = RealDesktop::shared()->display();
    X11TestClient client(display);
    ASSERT_TRUE(client.isConnected());
    client.releaseHeldKeys();
    const std::uint8_t ctrl = client.keycodeOf(XKB_KEY_Control_L);
    const std::uint8_t usersShift = client.keycodeOf(XKB_KEY_Shift_L);
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString folder = QDir(home.path()).filePath(QStringLiteral("runtime"));

    client.pressKey(usersShift); // the user's own, held through the start
    QProcess probe;
    probe.start(QStringLiteral(QUORVEL_KEY_HOLDING_PROBE), {QString::fromLocal8Bit(display), folder});
    ASSERT_TRUE(probe.waitForFinished(10000));
    ASSERT_EQ(probe.exitStatus(), QProcess::CrashExit) << probe.readAllStandardError().toStdString();
    client.sync();
    // The server's own clock lets V go 30 ms after its press, killed probe or not: by now
    // it may be up already. Ctrl stays down.
    ASSERT_TRUE(client.keysDown().contains(ctrl)) << "the killed probe left Ctrl down";
    const QStringList notes = QDir(folder).entryList(QDir::Files);
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(posixMode(QDir(folder).filePath(notes.first())), 0600);
    EXPECT_EQ(posixMode(folder), 0700);

    XTestEventPoster(display).keepHeldKeysNoted(folder);
    client.sync();
    EXPECT_EQ(client.keysDown(), QList<std::uint8_t>{usersShift});
    EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "the note is gone with the keys";
    client.releaseHeldKeys();
}

// A paste that ends lets go of its note too: the next start finds nothing to release.
TEST(X11EventPoster, aFinishedPasteLeavesNoNote)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    XTestEventPoster poster(RealDesktop::shared()->display());
    poster.keepHeldKeysNoted(folder.path());
    ASSERT_TRUE(poster.postKeyEvent(9 /* V */, true, keyFlag::command));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), 1) << "noted while held";
    ASSERT_TRUE(poster.postKeyEvent(9, false, keyFlag::command));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

} // namespace
} // namespace quorvel::test
