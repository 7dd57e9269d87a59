#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_geometry.h"
#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

TEST(PanelPlacementTest, originsAtTheCornersAndTheRightEdge)
{
    const QRectF visible(0, 25, 1440, 875);
    const QSizeF panel(300, 100);
    struct Case {
        PanelCorner corner;
        QPointF atCorner;
        QPointF atRightEdge;
    };
    const Case cases[] = {
        {PanelCorner::topLeft, {16, 788}, {1124, 45}},       {PanelCorner::topRight, {1124, 788}, {1124, 45}},
        {PanelCorner::bottomCenter, {570, 45}, {1124, 788}}, {PanelCorner::bottomLeft, {16, 45}, {1124, 788}},
        {PanelCorner::bottomRight, {1124, 45}, {1124, 788}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(int(test.corner));
        EXPECT_EQ(cornerOrigin(test.corner, panel, visible), test.atCorner);
        EXPECT_EQ(rightEdgeOrigin(test.corner, panel, visible), test.atRightEdge);
    }
    EXPECT_EQ(centeredOrigin({400, 200}, QRectF(0, 0, 1000, 800)), QPointF(300, 380));
}

TEST(PanelPlacementTest, originsUnderAnArea)
{
    const QRectF visible(0, 0, 1440, 875);
    struct Case {
        const char* what;
        QRectF area;
        QSizeF panel;
        QPointF origin;
    };
    const Case cases[] = {
        {"10 pt under the area, centred", {400, 300, 200, 100}, {100, 40}, {450, 250}},
        {"10 pt above an area near the bottom", {400, 30, 200, 100}, {100, 40}, {450, 140}},
        {"over the lower part of an area that fills the height", {400, 30, 200, 820}, {100, 40}, {450, 42}},
        {"never under the visible bottom + 8 then", {400, -20, 200, 880}, {100, 40}, {450, 8}},
        {"8 pt inside at the left edge", {0, 300, 100, 100}, {300, 40}, {8, 250}},
        {"8 pt inside at the right edge", {1400, 300, 40, 100}, {300, 40}, {1132, 250}},
        {"wider than the screen: the right limit wins", {600, 300, 100, 100}, {1500, 40}, {-68, 250}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(belowAreaOrigin(test.area, test.panel, visible), test.origin) << test.what;
}

// A main screen and a second one to its right, sharing the edge at x = 1440.
class PanelPlacementOnScreensTest : public SimDesktopTest {
protected:
    PanelPlacementOnScreensTest()
        : content(new QWidget)
        , panel(desktop.screens(), ColorScheme::light, content)
    {
        content->setMinimumSize(300, 100);
    }

    void useTwoScreens()
    {
        desktop.displays().setScreens({{QStringLiteral("main"), {0, 0, 1440, 900}, {0, 0, 1440, 875}, 2},
                                       {QStringLiteral("side"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1040}, 1}});
    }

    QWidget* content;
    FloatingPanel panel;
};

TEST_F(PanelPlacementOnScreensTest, sizesToItsContentAndShowsOnTheScreenUnderTheMouse)
{
    desktop.displays().setMouseLocation({700, 400});
    panel.placeAtCorner(PanelCorner::bottomRight, false);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.frame(), QRectF(1124, 20, 300, 100));

    useTwoScreens();
    struct Case {
        QPointF mouse;
        QRectF corner;
        QRectF centred;
        QRectF rightEdge;
    };
    const Case cases[] = {
        // On the shared edge the mouse belongs to the side screen.
        {{1440, 500}, {3044, 20, 300, 100}, {2250, 574, 300, 100}, {3044, 928, 300, 100}},
        {{1439, 500}, {1124, 20, 300, 100}, {570, 475, 300, 100}, {1124, 763, 300, 100}},
    };
    for (const Case& test : cases) {
        desktop.displays().setMouseLocation(test.mouse);
        panel.placeAtCorner(PanelCorner::bottomRight, false);
        EXPECT_EQ(panel.frame(), test.corner) << test.mouse.x();
        panel.centerOnScreen(false);
        EXPECT_EQ(panel.frame(), test.centred) << test.mouse.x();
        panel.placeAtRightEdge(PanelCorner::bottomCenter);
        EXPECT_EQ(panel.frame(), test.rightEdge) << test.mouse.x();
    }
}

TEST_F(PanelPlacementOnScreensTest, underAnAreaOnTheScreenThatHoldsTheArea)
{
    useTwoScreens();
    desktop.displays().setMouseLocation({100, 100}); // the mouse does not decide here
    panel.placeBelow(QRectF(2000, 500, 400, 300), true);
    EXPECT_EQ(panel.frame(), QRectF(2050, 390, 300, 100));

    // An area on no screen falls back to the main one.
    panel.placeBelow(QRectF(-900, 500, 100, 100), false);
    EXPECT_EQ(panel.frame(), QRectF(8, 390, 300, 100));
}

TEST_F(PanelPlacementOnScreensTest, withoutAnyScreenTheOriginIsWorkedOutFromAZeroFrame)
{
    desktop.displays().setScreens({});
    panel.centerOnScreen(false);
    EXPECT_EQ(panel.frame(), QRectF(-150, -50, 300, 100)); // around the origin point
    EXPECT_TRUE(panel.isVisible());
}

TEST_F(PanelPlacementOnScreensTest, followsItsContentWhenPlacedAgain)
{
    panel.placeAtCorner(PanelCorner::topLeft, false);
    content->setMinimumSize(200, 160);
    panel.placeAtCorner(PanelCorner::topLeft, false);
    EXPECT_EQ(panel.frame(), QRectF(16, 875 - 160 - 12, 200, 160));
}

} // namespace
} // namespace quorvel::test
