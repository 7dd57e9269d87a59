#include "flow/full_screen_starter.h"
#include "capture_starter_fixture.h"
#include "platform/background_queue.h"
#include "platform/sim/sim_screen_capture.h"
#include "platform/sim/sim_text_recognizer.h"

namespace quorvel::test {
namespace {

const ScreenInfo leftScreen{QStringLiteral("Main"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 2.0};
const ScreenInfo rightScreen{QStringLiteral("Side"), QRectF(1440, 0, 1920, 1080), QRectF(1440, 0, 1920, 1080), 1.0};

class FullScreenStarterTest : public CaptureStarterTest {
protected:
    FullScreenStarterTest()
    {
        fullScreen.connectTo(connected);
        flow.setStarters(connected);
        desktop.displays().setScreens({leftScreen, rightScreen});
    }

    FullScreenStarter fullScreen{FullScreenServices{flow, desktop, preferences, context, freeze, redactor}};
};

TEST(FullScreenStarter, theScreenUnderThePointerElseTheMainOne)
{
    struct Case {
        const char* name;
        QPointF pointer;
        QList<ScreenInfo> screens;
        std::optional<QString> screen;
    };
    const QList<Case> cases = {
        {"on the main screen", {700, 400}, {leftScreen, rightScreen}, QStringLiteral("Main")},
        {"on the second screen", {2000, 900}, {leftScreen, rightScreen}, QStringLiteral("Side")},
        {"on the seam: the screen to its right", {1440, 300}, {leftScreen, rightScreen}, QStringLiteral("Side")},
        {"off every screen: the main one", {5000, -20}, {leftScreen, rightScreen}, QStringLiteral("Main")},
        {"no screen at all", {10, 10}, {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto screen = FullScreenStarter::screenUnderPointer(c.screens, c.pointer);
        EXPECT_EQ(screen ? std::optional(screen->name) : std::nullopt, c.screen);
    }
}

TEST_F(FullScreenStarterTest, picturesTheDisplayUnderThePointerNotTheOneInFront)
{
    // The editor in front lies on the main screen; the pointer is on the other one.
    desktop.displays().setMouseLocation(QPointF(2500, 600));
    const QDateTime before = desktop.scheduler().currentDateTime();
    runAction(AppAction::fullScreen);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")});
    ASSERT_TRUE(delivered);
    const auto& image = std::get<Payload::Image>(delivered->value());
    EXPECT_EQ(image.pixelSize, QSizeF(1920, 1080));
    EXPECT_EQ(image.name, ScreenshotStarter::pictureName(std::nullopt, before)) << "no source in the name";
    EXPECT_FALSE(flow.routing().afterRect);
    EXPECT_FALSE(flow.routing().flight);
}

TEST_F(FullScreenStarterTest, takesThePictureDuringARecordingAndLeavesOpenPanels)
{
    flow.setRecorder(kept<AreaRecorder>());
    flow.showResult(QStringLiteral("Earlier"), QStringLiteral("A message from before."));
    desktop.displays().setMouseLocation(QPointF(10, 10));
    runAction(AppAction::fullScreen);
    ASSERT_TRUE(waitUntil([this] { return !calls.isEmpty(); }));
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Earlier"));
    ASSERT_TRUE(delivered);
    EXPECT_EQ(std::get<Payload::Image>(delivered->value()).pixelSize, QSizeF(2880, 1800));
}

TEST_F(FullScreenStarterTest, refusesWithoutPermissionAndDoesNothingWithoutAScreen)
{
    desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::denied);
    fullScreen.captureFullScreen();
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Allow Screen Recording"));

    flow.closeResult();
    desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::granted);
    desktop.displays().setScreens({});
    const int pictures = desktop.screenPictures().pictureCount();
    fullScreen.captureFullScreen();
    backgroundPool().waitForDone();
    settle();
    QCoreApplication::processEvents();
    EXPECT_EQ(resultView(), nullptr);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(desktop.screenPictures().pictureCount(), pictures);
}

TEST_F(FullScreenStarterTest, aPictureThatCouldNotBeCheckedForPrivateDetailsIsNotSent)
{
    hidePrivateDetails = true;
    desktop.textReader().setFailure(QStringLiteral("The recogniser is missing its language."));
    fullScreen.captureFullScreen();
    ASSERT_TRUE(waitForCall());
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Capture failed"));
    EXPECT_EQ(resultView()->fields().message, QStringLiteral("The recogniser is missing its language."));
}

} // namespace
} // namespace quorvel::test
