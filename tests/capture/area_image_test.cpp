#include "capture_test_fixture.h"

#include "capture/area_image.h"
#include "capture/capture_geometry.h"

#include <QtConcurrent/QtConcurrentRun>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

class AreaImageTest : public CaptureTest {
protected:
    // The main screen: 1440 × 900 points at 2 pixels per point.
    ScreenInfo screen() const { return desktop.screens().mainScreen(); }

    CaptureResult<Payload> capture(const QRectF& area, ImageQuality quality = ImageQuality::full)
    {
        return captureAreaImage(area, screen(), quality, context, freeze);
    }

    static QImage pictureOf(const CaptureResult<Payload>& result)
    {
        if (const CaptureFailure* failure = failureOf(result)) {
            ADD_FAILURE() << message(*failure).toStdString();
            return {};
        }
        const auto& image = std::get<Payload::Image>(std::get<Payload>(result).value());
        const QImage decoded = QImage::fromData(image.png, "PNG");
        EXPECT_EQ(image.pixelSize, QSizeF(decoded.size()));
        return opaque(decoded);
    }
};

TEST(CapturePixelSizeTest, holdsTheLongerSideOnlyWhereALimitIsGiven)
{
    struct Case {
        QSizeF points;
        qreal scale;
        std::optional<qreal> limit;
        QSize pixels;
    };
    for (const Case& c :
         {Case{{3000, 1000}, 2, balancedLongestSide, {2000, 667}}, Case{{3000, 1000}, 2, std::nullopt, {6000, 2000}},
          Case{{200, 100}, 2, balancedLongestSide, {400, 200}}, Case{{800, 600}, 2, std::nullopt, {1600, 1200}},
          Case{{0.2, 300}, 2, std::nullopt, {1, 600}}, Case{{50, 0.3}, 2, std::nullopt, {100, 1}}}) {
        SCOPED_TRACE(testing::Message() << c.points.width() << " x " << c.points.height());
        EXPECT_EQ(capturePixelSize(c.points, c.scale, c.limit), c.pixels);
    }
}

TEST_F(AreaImageTest, takesTheAreaLiveWithoutOwnWindows)
{
    // Windows are placed with y down; the area with y up: it covers points 100…400 across
    // and 500…650 down, so display pixels 200…800 and 1000…1300.
    const WindowInfo own = desktop.windows().open(editor, QRectF(150, 520, 40, 40));
    ownNotCaptured = {own.number};
    const QImage picture = pictureOf(capture(QRectF(100, 250, 300, 150)));
    EXPECT_EQ(picture, expectedPattern(QRect(200, 1000, 600, 300)));

    const QImage balanced = pictureOf(capture(QRectF(100, 250, 1500, 500), ImageQuality::balanced));
    EXPECT_EQ(balanced.size(), QSize(2000, 667));
}

TEST_F(AreaImageTest, cutsFromTheFrozenPicturesAndDiscardsThem)
{
    freeze.freezeScreens();
    // A window that opens after the freeze is not in the picture: nothing was taken live.
    QFuture<void> frozen = freeze.pendingTask();
    frozen.waitForFinished();
    desktop.windows().open(editor, QRectF(100, 500, 400, 200));
    const int picturesBefore = pictures().pictureCount();
    EXPECT_EQ(pictureOf(capture(QRectF(100, 250, 300, 150))), expectedPattern(QRect(200, 1000, 600, 300)));
    EXPECT_EQ(pictures().pictureCount(), picturesBefore);
    EXPECT_FALSE(freeze.hasImages());
}

TEST_F(AreaImageTest, waitsForAFreezeStillRunning)
{
    pictures().holdCaptures();
    freeze.freezeScreens();
    auto result = QtConcurrent::run([this] { return capture(QRectF(10, 10, 20, 20)); });
    pictures().releaseCaptures();
    const QImage picture = pictureOf(result.result());
    EXPECT_EQ(picture, expectedPattern(QRect(20, 1740, 40, 40)));
    // Had it not waited, it would have found no pictures and taken one more, live.
    EXPECT_EQ(pictures().pictureCount(), 1);
    EXPECT_FALSE(freeze.hasImages());
}

TEST_F(AreaImageTest, aFreezeWithoutThisScreenIsDiscardedForALivePicture)
{
    desktop.displays().setScreens({{QStringLiteral("One"), QRectF(0, 0, 200, 100), {}, 1.0},
                                   {QStringLiteral("Two"), QRectF(200, 0, 200, 100), {}, 1.0}});
    pictures().failCapturesOf(displayNumberOf(QStringLiteral("Two")));
    freeze.freezeScreens();
    freeze.pendingTask().waitForFinished();
    ASSERT_TRUE(freeze.hasImages());
    pictures().failCapturesOf(displayNumberOf(QStringLiteral("Two")), false);

    const ScreenInfo second = desktop.screens().screens().at(1);
    const QImage picture =
        pictureOf(captureAreaImage(QRectF(210, 10, 30, 20), second, ImageQuality::full, context, freeze));
    EXPECT_EQ(picture, expectedPattern(QRect(10, 70, 30, 20)));
    EXPECT_FALSE(freeze.hasImages());
}

TEST_F(AreaImageTest, whilePractisingWaitsOnTheSchedulerBeforeTheLivePicture)
{
    practising = true;
    auto result = QtConcurrent::run([this] { return capture(QRectF(10, 10, 20, 20)); });
    ASSERT_TRUE(eventually([&] { return desktop.time().pendingCount() == 1; }));
    advance(149ms);
    EXPECT_FALSE(result.isFinished());
    EXPECT_EQ(pictures().shareableContentRequests(), 0);
    advance(1ms);
    EXPECT_TRUE(eventually([&] { return result.isFinished(); }));
    EXPECT_FALSE(failureOf(result.result()));
}

TEST_F(AreaImageTest, reportsWhyThereIsNoPicture)
{
    ScreenInfo unnamed = screen();
    unnamed.name.clear();
    const CaptureResult<Payload> noDisplay =
        captureAreaImage(QRectF(10, 10, 20, 20), unnamed, ImageQuality::full, context, freeze);
    ASSERT_TRUE(failureOf(noDisplay));
    EXPECT_EQ(*failureOf(noDisplay), CaptureFailure(CaptureError::displayUnavailable));

    pictures().setAccess(false);
    const CaptureResult<Payload> denied = capture(QRectF(10, 10, 20, 20));
    ASSERT_TRUE(failureOf(denied));
    EXPECT_EQ(*failureOf(denied), CaptureFailure(CaptureError::permissionDenied));
}

} // namespace
} // namespace quorvel::test
