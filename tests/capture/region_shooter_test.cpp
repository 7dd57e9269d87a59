#include "capture_test_fixture.h"

#include "capture/region_shooter.h"

namespace quorvel::test {
namespace {

class RegionShooterTest : public CaptureTest {
protected:
    ScreenInfo screen() const { return desktop.screens().mainScreen(); }

    static QImage take(const CaptureResult<RegionShooter>& shooter)
    {
        if (const CaptureFailure* failure = failureOf(shooter)) {
            ADD_FAILURE() << message(*failure).toStdString();
            return {};
        }
        const CaptureResult<QImage> picture = std::get<RegionShooter>(shooter)();
        if (const CaptureFailure* failure = failureOf(picture)) {
            ADD_FAILURE() << message(*failure).toStdString();
            return {};
        }
        return opaque(std::get<QImage>(picture));
    }
};

TEST_F(RegionShooterTest, picturesTheWindowAloneWhenItsFrameMatchesElseTheDisplay)
{
    // The page's window: 400 × 300 points whose top left lies at (100, 50) with y down,
    // so at (100, 550) with y up; a panel above it covers the region.
    const WindowInfo page = desktop.windows().open(editor, QRectF(100, 50, 400, 300));
    const WindowInfo panel = desktop.windows().open(editor, QRectF(150, 100, 100, 150));
    const QRectF region(120, 600, 200, 100); // y up: 200…300 down, 20 points into the window
    const QRgb pageTint = sim::SimScreenCapture::windowColor(page.number) & 0xffffff;
    const QRgb panelTint = sim::SimScreenCapture::windowColor(panel.number) & 0xffffff;

    struct Case {
        const char* name;
        QPointF shift; // how far the page's frame strays from the desktop's
        bool fromWindow;
    };
    for (const Case& c : {Case{"same frame", {}, true}, Case{"1.5 points off", {1.5, -1.5}, true},
                          Case{"2 points off", {0, 2}, false}}) {
        SCOPED_TRACE(c.name);
        const PageWindow window{QRectF(100, 550, 400, 300).translated(c.shift), editor.processIdentifier};
        const QImage picture = take(makeRegionShooter(screen(), window, region, context));
        ASSERT_EQ(picture.size(), QSize(400, 200));
        // The picture's pixel (100, 20) is the window's pixel (140, 320) as the page places it,
        // and display pixel (340, 420), inside the panel.
        if (c.fromWindow) {
            const int x = 140 - int(2 * c.shift.x());
            const int y = 320 + int(2 * c.shift.y());
            EXPECT_EQ(picture.pixel(100, 20), sim::SimScreenCapture::patternAt(x, y) ^ pageTint);
        } else {
            EXPECT_EQ(picture.pixel(100, 20), sim::SimScreenCapture::patternAt(340 - 300, 420 - 200) ^ panelTint);
        }
    }
}

// A whole page is taken with one shooter over many seconds: a panel of ours that opens
// meanwhile (the Send list, a message) must stay out of the pictures taken after it.
TEST_F(RegionShooterTest, aPanelOfOursThatOpensAfterTheShooterIsMadeStaysOutOfLaterPictures)
{
    const WindowInfo page = desktop.windows().open(editor, QRectF(100, 50, 400, 300));
    const QRectF region(120, 600, 200, 100); // y up: 200…300 down, 20 points into the window
    const QRgb pageTint = sim::SimScreenCapture::windowColor(page.number) & 0xffffff;
    struct Case {
        const char* name;
        std::optional<PageWindow> window;
        QRgb expected; // the picture's pixel (100, 20): display pixel (340, 420)
    };
    for (const Case& c :
         {Case{"the window's own pictures", PageWindow{QRectF(100, 550, 400, 300), editor.processIdentifier},
               sim::SimScreenCapture::patternAt(140, 320) ^ pageTint},
          Case{"pictures of the display", std::nullopt, sim::SimScreenCapture::patternAt(140, 320) ^ pageTint}}) {
        SCOPED_TRACE(c.name);
        ownNotCaptured.clear();
        const CaptureResult<RegionShooter> shooter = makeRegionShooter(screen(), c.window, region, context);
        ASSERT_EQ(take(shooter).pixel(100, 20), c.expected);
        const WindowInfo panel = desktop.windows().open(editor, QRectF(150, 100, 100, 150));
        ownNotCaptured = {panel.number};
        EXPECT_EQ(take(shooter).pixel(100, 20), c.expected) << "the panel shows in the picture";
        desktop.windows().close(panel.number);
    }
}

TEST_F(RegionShooterTest, picturesAtTheScreensDensityAtLeastOnePixel)
{
    EXPECT_EQ(take(makeRegionShooter(screen(), std::nullopt, QRectF(10, 10, 800, 600), context)).size(),
              QSize(1600, 1200));
    EXPECT_EQ(take(makeRegionShooter(screen(), std::nullopt, QRectF(10, 10, 100, 0.3), context)).size(), QSize(200, 1));

    // Every call takes a new picture of the same region.
    const CaptureResult<RegionShooter> shooter =
        makeRegionShooter(screen(), std::nullopt, QRectF(10, 10, 20, 20), context);
    const QImage before = take(shooter);
    EXPECT_EQ(before, expectedPattern(QRect(20, 1740, 40, 40)));
    desktop.windows().open(editor, QRectF(0, 0, 1440, 900));
    EXPECT_NE(take(shooter), before);
}

TEST_F(RegionShooterTest, aSnapshotIsCutToTheScreenHoldingItsCentre)
{
    desktop.displays().setScreens({{QStringLiteral("One"), QRectF(0, 0, 200, 100), {}, 1.0},
                                   {QStringLiteral("Two"), QRectF(200, 0, 300, 100), {}, 2.0}});
    const CaptureResult<QImage> snapshot = regionSnapshot(QRectF(150, 20, 200, 50), context);
    ASSERT_FALSE(failureOf(snapshot));
    // The centre (250, 45) lies on the second screen; the part on the first is cut off.
    EXPECT_EQ(opaque(std::get<QImage>(snapshot)), expectedPattern(QRect(0, 60, 300, 100)));

    desktop.displays().setScreens({});
    EXPECT_EQ(*failureOf(regionSnapshot(QRectF(0, 0, 10, 10), context)),
              CaptureFailure(CaptureError::displayUnavailable));
}

} // namespace
} // namespace quorvel::test
