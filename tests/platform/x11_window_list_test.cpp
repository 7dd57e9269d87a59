#include "platform/linux/x11/x11_window_list.h"
#include "support/bare_x_server.h"
#include "support/desktop_parts.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <QRect>

#include <xcb/xcb.h>

#include <cstdlib>

namespace quorvel {
namespace {

QList<quint32> numbersOf(const QList<WindowInfo>& windows)
{
    QList<quint32> numbers;
    for (const auto& window : windows)
        numbers.append(window.number);
    return numbers;
}

class X11WindowListTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty())
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no Xvfb to run an X server";
        client.emplace(server.display());
    }

    test::BareXServer server{QSize(1280, 800)};
    std::optional<test::X11TestClient> client;
};

TEST_F(X11WindowListTest, readsTheServersWindowsWhenNoWindowManagerRuns)
{
    test::X11TestClient& x = *client;
    const auto wallpaper = x.create({0, 0, 1280, 800});
    x.setAtoms(wallpaper, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    const auto notes = x.create({10, 20, 300, 200});
    x.setCardinals(notes, "_NET_WM_PID", {4242});
    x.setText(notes, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, QByteArray("notes\0Notes\0", 12));
    x.setText(notes, x.atom("_NET_WM_NAME"), x.atom("UTF8_STRING"), QStringLiteral("Zakupy – łódź").toUtf8());
    x.setCardinals(notes, "_NET_WM_WINDOW_OPACITY", {0x80000000u});
    const auto legacy = x.create({50, 60, 400, 300});
    x.setText(legacy, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, QByteArray("Caf\xe9"));
    const auto unmapped = x.create({0, 0, 100, 100});
    x.raise(notes);
    const auto menu = x.create({20, 30, 150, 90}, true);
    x.setAtoms(menu, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_POPUP_MENU"});
    const auto helper = x.create({0, 0, 1280, 800}, true); // untyped and unmanaged: not a window of anyone
    for (const auto window : {wallpaper, notes, legacy, menu, helper})
        x.map(window);
    x.sync();

    const X11WindowList list(server.display());
    EXPECT_EQ(numbersOf(list.windows()), (QList<quint32>{menu, notes, legacy}));
    EXPECT_EQ(numbersOf(list.windows({.onScreenOnly = false, .excludeDesktopElements = false})),
              (QList<quint32>{menu, notes, unmapped, legacy, wallpaper}));

    const auto note = list.window(notes);
    ASSERT_TRUE(note);
    EXPECT_EQ(note->ownerPid, 4242);
    EXPECT_EQ(note->ownerName, QStringLiteral("Notes"));
    EXPECT_EQ(note->title, QStringLiteral("Zakupy – łódź"));
    EXPECT_EQ(note->bounds, QRectF(10, 20, 300, 200));
    EXPECT_EQ(note->layer, WindowLayer::normal);
    ASSERT_TRUE(note->alpha);
    EXPECT_NEAR(*note->alpha, 0.5, 0.001);

    const auto old = list.window(legacy);
    EXPECT_EQ(old->title, QStringLiteral("Café"));
    EXPECT_EQ(old->ownerPid, std::nullopt);
    EXPECT_EQ(old->ownerName, QString());
    EXPECT_FALSE(old->alpha);
    EXPECT_EQ(list.window(menu)->layer, WindowLayer::popUpMenu);
    EXPECT_EQ(list.window(wallpaper)->layer, WindowLayer::desktop);
    EXPECT_FALSE(list.window(unmapped)->isOnScreen);
    EXPECT_EQ(list.window(unmapped)->title, std::nullopt);

    const X11WindowList doubled(server.display(), 2.0);
    EXPECT_EQ(doubled.window(notes)->bounds, QRectF(5, 10, 150, 100));
}

TEST_F(X11WindowListTest, followsTheWindowManagersStackingAndFrames)
{
    test::X11TestClient& x = *client;
    const auto editor = x.create({10, 30, 300, 200});
    const auto hidden = x.create({400, 30, 300, 200});
    const auto frame = x.create({0, 0, 1280, 800}); // the manager's own window
    const auto menu = x.create({20, 40, 100, 100}, true);
    x.setAtoms(menu, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"});
    x.setCardinals(editor, "_NET_FRAME_EXTENTS", {2, 2, 24, 2});
    x.setAtoms(hidden, "_NET_WM_STATE", {"_NET_WM_STATE_HIDDEN"});
    x.raise(hidden); // the server's order differs from the manager's
    x.setCardinals(x.root, "_NET_CLIENT_LIST_STACKING", {hidden, editor}, XCB_ATOM_WINDOW);
    for (const auto window : {editor, hidden, frame, menu})
        x.map(window);
    x.sync();

    const X11WindowList list(server.display());
    EXPECT_EQ(numbersOf(list.windows()), (QList<quint32>{menu, editor}));
    EXPECT_EQ(numbersOf(list.windows({.onScreenOnly = false})), (QList<quint32>{menu, editor, hidden}));
    EXPECT_EQ(list.window(editor)->bounds, QRectF(8, 6, 304, 226));
    EXPECT_FALSE(list.window(frame));
}

TEST_F(X11WindowListTest, isEmptyWithoutADisplayAndAfterTheServerWentAway)
{
    const auto window = client->create({0, 0, 100, 100});
    client->map(window);
    client->sync();
    const X11WindowList list(server.display());
    ASSERT_EQ(list.windows().size(), 1);

    server.stop();
    EXPECT_TRUE(list.windows().isEmpty());
    EXPECT_FALSE(list.window(window));
    EXPECT_TRUE(X11WindowList(QByteArray()).windows().isEmpty());
}

} // namespace
} // namespace quorvel
