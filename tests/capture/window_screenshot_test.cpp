#include "capture_test_fixture.h"

#include "capture/window_screenshot.h"

namespace quorvel::test {
namespace {

class WindowScreenshotTest : public CaptureTest { };

TEST(WindowShotSizeTest, followsTheScreenItMeetsAndTheQuality)
{
    const QList<ScreenInfo> retina = {{QStringLiteral("Retina"), QRectF(0, 0, 4000, 2000), {}, 2.0}};
    struct Case {
        const char* name;
        QRectF frame;
        QList<ScreenInfo> screens;
        ImageQuality quality;
        QSize pixels;
    };
    for (const Case& c : {
             Case{"full", QRectF(10, 10, 800, 600), retina, ImageQuality::full, {1600, 1200}},
             Case{"balanced, long", QRectF(10, 10, 3000, 1000), retina, ImageQuality::balanced, {2000, 667}},
             Case{"balanced, density wins", QRectF(10, 10, 500, 400), retina, ImageQuality::balanced, {1000, 800}},
             Case{"a sliver", QRectF(10, 10, 0.2, 300), retina, ImageQuality::full, {1, 600}},
             Case{"on no screen",
                  QRectF(5000, 10, 100, 50),
                  {{QStringLiteral("Plain"), QRectF(0, 0, 800, 600), {}, 1.0}},
                  ImageQuality::full,
                  {200, 100}},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(windowShotSize(c.frame, c.screens, c.quality), c.pixels);
    }
}

TEST_F(WindowScreenshotTest, picturesTheWindowAloneAtTheScreensDensity)
{
    const WindowInfo window = desktop.windows().open(editor, QRectF(100, 100, 60, 30));
    // Another window above it does not show in the window's own picture.
    desktop.windows().open(editor, QRectF(110, 110, 20, 10));
    const CaptureResult<Payload> result = findShareableWindow(window.number, ImageQuality::full, context);
    ASSERT_FALSE(failureOf(result)) << message(*failureOf(result)).toStdString();
    const auto& image = std::get<Payload::Image>(std::get<Payload>(result).value());
    EXPECT_EQ(image.pixelSize, QSizeF(120, 60));
    EXPECT_FALSE(image.name);
    const QImage decoded = opaque(QImage::fromData(image.png, "PNG"));
    ASSERT_EQ(decoded.size(), QSize(120, 60));
    EXPECT_EQ(decoded.pixel(30, 25),
              sim::SimScreenCapture::patternAt(30, 25) ^
                  (sim::SimScreenCapture::windowColor(window.number) & 0xffffff));
}

TEST_F(WindowScreenshotTest, reportsAWindowThatIsNotShareable)
{
    const WindowInfo hidden = desktop.windows().open(editor, QRectF(100, 100, 60, 30));
    desktop.windows().setOnScreen(hidden.number, false);
    for (const quint32 number : {hidden.number, quint32(4242)}) {
        const CaptureResult<Payload> result = findShareableWindow(number, ImageQuality::full, context);
        ASSERT_TRUE(failureOf(result));
        EXPECT_EQ(*failureOf(result), CaptureFailure(CaptureError::noWindow));
        EXPECT_EQ(message(*failureOf(result)), QStringLiteral("That app has no open window."));
    }
    pictures().setAccess(false);
    EXPECT_EQ(*failureOf(findShareableWindow(hidden.number, ImageQuality::full, context)),
              CaptureFailure(CaptureError::permissionDenied));
}

TEST_F(WindowScreenshotTest, focusedAppWithWindowIsAnAccessoryAppShowingAUsableWindow)
{
    const auto accessoryWith = [this](QRectF bounds, std::optional<qreal> alpha) {
        const RunningApplication app = desktop.apps().launch(QStringLiteral("org.example.menu"), QStringLiteral("Menu"),
                                                             ActivationPolicy::accessory);
        WindowInfo window;
        window.ownerPid = app.processIdentifier;
        window.bounds = bounds;
        window.alpha = alpha;
        desktop.windows().open(window);
        desktop.apps().bringToFront(app.processIdentifier);
        return app.processIdentifier;
    };
    const auto focused = [this] {
        return focusedAppWithWindow(desktop.accessibility(), desktop.workspace(), desktop.windowList());
    };
    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);

    struct Case {
        const char* name;
        QRectF bounds;
        std::optional<qreal> alpha;
        bool qualifies;
    };
    for (const Case& c : {Case{"too low", QRectF(0, 0, 300, 40), 1.0, false},
                          Case{"nearly invisible", QRectF(0, 0, 300, 200), 0.05, false},
                          Case{"faint but there", QRectF(0, 0, 300, 200), 0.06, true},
                          Case{"no alpha said", QRectF(0, 0, 300, 200), std::nullopt, true}}) {
        SCOPED_TRACE(c.name);
        const qint32 pid = accessoryWith(c.bounds, c.alpha);
        EXPECT_EQ(focused(), c.qualifies ? std::optional(pid) : std::nullopt);
        desktop.apps().terminate(pid);
    }

    // An ordinary application never qualifies, whatever its windows.
    desktop.windows().open(editor, QRectF(0, 0, 800, 600));
    desktop.apps().bringToFront(editor.processIdentifier);
    EXPECT_EQ(focused(), std::nullopt);

    const qint32 pid = accessoryWith(QRectF(0, 0, 300, 200), 1.0);
    ASSERT_EQ(focused(), pid);
    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::denied);
    EXPECT_EQ(focused(), std::nullopt);
}

} // namespace
} // namespace quorvel::test
