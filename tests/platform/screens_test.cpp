#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

class ScreensTest : public SimDesktopTest { };

TEST_F(ScreensTest, convertsBetweenBottomLeftAndQtCoordinatesOnTwoScreens)
{
    // A 1440×900 main screen and a 1920×1080 one to its right, bottoms aligned.
    desktop.displays().setScreens({{QStringLiteral("main"), {0, 0, 1440, 900}, {0, 0, 1440, 875}, 2},
                                   {QStringLiteral("side"), {1440, 0, 1920, 1080}, {1440, 0, 1920, 1080}, 1}});
    const Screens& screens = desktop.screens();

    EXPECT_EQ(toQtGlobal(QPointF(10, 0), screens), QPointF(10, 900));
    EXPECT_EQ(toQtGlobal(QRectF(0, 875, 1440, 25), screens), QRectF(0, 0, 1440, 25)); // the menu bar
    EXPECT_EQ(toQtGlobal(QRectF(1440, 0, 1920, 1080), screens), QRectF(1440, -180, 1920, 1080));
    const QRectF area(100, 200, 300, 50);
    EXPECT_EQ(fromQtGlobal(toQtGlobal(area, screens), screens), area);
    EXPECT_EQ(screens.mainScreen().name, QStringLiteral("main"));
}

} // namespace
} // namespace quorvel::test
