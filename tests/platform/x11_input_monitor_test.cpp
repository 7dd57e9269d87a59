// The X11 input monitor against a real X server of its own (Xvfb), with input made up
// through the server's test extension as another application's would arrive.

#include "platform/linux/x11/x11_input_monitor.h"
#include "platform/sim/sim_screens.h"
#include "support/bare_x_server.h"
#include "support/desktop_parts.h"

#include <gtest/gtest.h>

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdlib>
#include <memory>

namespace quorvel {
namespace {

using MouseButton = InputMonitor::MouseButton;

class X11InputMonitorTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (server.display().isEmpty())
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "no Xvfb to run an X server";
        const QByteArray display = server.display();
        injector = xcb_connect(display.constData(), nullptr);
        ASSERT_EQ(xcb_connection_has_error(injector), 0);
        root = xcb_setup_roots_iterator(xcb_get_setup(injector)).data->root;

        screens.setScreens({{QStringLiteral("Xvfb"), {0, 0, 1024, 768}, {0, 0, 1024, 768}, 1}});
        monitor = std::make_unique<X11InputMonitor>(screens, display);
    }

    void TearDown() override
    {
        monitor.reset();
        if (injector)
            xcb_disconnect(injector);
    }

    void fake(std::uint8_t type, std::uint8_t detail, std::int16_t x = 0, std::int16_t y = 0)
    {
        xcb_test_fake_input(injector, type, detail, XCB_CURRENT_TIME, root, x, y, 0);
    }
    void click(std::uint8_t button, std::int16_t x = 0, std::int16_t y = 0)
    {
        fake(XCB_MOTION_NOTIFY, 0, x, y);
        fake(XCB_BUTTON_PRESS, button);
        fake(XCB_BUTTON_RELEASE, button);
        settle();
    }
    void press(std::uint8_t xKeycode)
    {
        fake(XCB_KEY_PRESS, xKeycode);
        fake(XCB_KEY_RELEASE, xKeycode);
        settle();
    }
    // Waits for the server to have handled the injected input, then reads what it sent.
    void settle()
    {
        std::free(xcb_get_input_focus_reply(injector, xcb_get_input_focus(injector), nullptr));
        monitor->deliverPendingEvents();
    }

    test::BareXServer server;
    xcb_connection_t* injector = nullptr;
    xcb_window_t root = 0;
    sim::SimScreens screens;
    std::unique_ptr<X11InputMonitor> monitor;
};

TEST_F(X11InputMonitorTest, seesClicksElsewhereWithTheirButtonAndPlace)
{
    QList<InputMonitor::MouseDown> clicks;
    const auto id = monitor->addGlobalMouseDownMonitor([&](const auto& click) { clicks.append(click); });
    ASSERT_TRUE(id);

    click(1, 100, 200);
    click(3, 100, 200);
    click(2, 100, 200);
    click(4, 100, 200); // a turn of the wheel is no click
    click(8, 100, 200); // a side button

    ASSERT_EQ(clicks.size(), 4);
    const MouseButton expected[] = {MouseButton::left, MouseButton::right, MouseButton::other, MouseButton::other};
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(clicks[index].button, expected[index]) << index;
        EXPECT_EQ(clicks[index].location, QPointF(100, 568)); // bottom-left origin
    }

    monitor->removeMonitor(*id);
    click(1);
    EXPECT_EQ(clicks.size(), 4);
}

TEST_F(X11InputMonitorTest, reportsClicksInPointsOnAScaledScreen)
{
    // Two device pixels per point: the 1024x768 pixels are 512x384 points.
    screens.setScreens({{QStringLiteral("Xvfb"), {0, 0, 512, 384}, {0, 0, 512, 384}, 2}});
    QList<QPointF> places;
    ASSERT_TRUE(monitor->addGlobalMouseDownMonitor([&](const auto& click) { places.append(click.location); }));

    click(1, 1000, 400);
    click(1, 0, 767);

    EXPECT_EQ(places, (QList<QPointF>{{500, 184}, {0, 0.5}}));
}

TEST_F(X11InputMonitorTest, seesKeysElsewhereAsVirtualKeyCodes)
{
    QList<std::uint16_t> keys;
    ASSERT_TRUE(monitor->addGlobalKeyDownMonitor([&](const auto& key) { keys.append(key.keyCode); }));

    press(9); // Escape
    press(38); // the key of A
    press(36); // Return

    EXPECT_EQ(keys, (QList<std::uint16_t>{InputMonitor::escapeKeyCode, 0, 36}));
}

TEST(X11InputMonitorWithoutServerTest, refusesMonitorsWithoutAnXServer)
{
    sim::SimScreens screens;
    for (const QByteArray& display : {QByteArray(), QByteArray(":65000")}) {
        X11InputMonitor monitor(screens, display);
        EXPECT_FALSE(monitor.addGlobalMouseDownMonitor([](const auto&) {})) << display.constData();
        EXPECT_FALSE(monitor.addGlobalKeyDownMonitor([](const auto&) {})) << display.constData();
    }
}

} // namespace
} // namespace quorvel
