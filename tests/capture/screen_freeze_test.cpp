#include "capture_test_fixture.h"

namespace quorvel::test {
namespace {

class ScreenFreezeTest : public CaptureTest {
protected:
    void freezeAndWait()
    {
        freeze.freezeScreens();
        freeze.pendingTask().waitForFinished();
    }

    ScreenInfo screenAt(int index) const { return desktop.screens().screens().at(index); }
};

TEST_F(ScreenFreezeTest, plansEveryNumberedScreenAtItsPixelSizeTruncated)
{
    const QList<ScreenInfo> screens = {
        {QStringLiteral("Built-in"), QRectF(0, 0, 1440, 900), {}, 2.0},
        {QStringLiteral("Side"), QRectF(1440, 0, 1000.7, 600.5), {}, 1.5},
        {QString(), QRectF(0, 900, 800, 600), {}, 1.0},
    };
    const QList<FreezePlanEntry> expected = {{displayNumberOf(QStringLiteral("Built-in")), 2880, 1800},
                                             {displayNumberOf(QStringLiteral("Side")), 1501, 900}};
    EXPECT_EQ(freezePlan(screens), expected);
}

TEST_F(ScreenFreezeTest, freezesEveryDisplayAtItsOwnDensityWithoutOwnWindowsUnlessPractising)
{
    desktop.displays().setScreens({{QStringLiteral("Retina"), QRectF(0, 0, 400, 300), {}, 2.0},
                                   {QStringLiteral("Plain"), QRectF(400, 0, 500, 300), {}, 1.0}});
    const WindowInfo own = desktop.windows().open(editor, QRectF(10, 10, 50, 40));
    ownNotCaptured = {own.number};

    freezeAndWait();
    ASSERT_TRUE(freeze.hasImages());
    const std::optional<QImage> retina = freeze.frozenImage(screenAt(0));
    const std::optional<QImage> plain = freeze.frozenImage(screenAt(1));
    ASSERT_TRUE(retina && plain);
    EXPECT_EQ(retina->size(), QSize(800, 600));
    EXPECT_EQ(plain->size(), QSize(500, 300));
    EXPECT_EQ(opaque(*retina), expectedPattern(QRect(0, 0, 800, 600)));

    // An area cut from the second display uses its one pixel per point.
    const std::optional<QImage> cut = freeze.croppedImage(screenAt(1), std::nullopt, QRectF(450, 100, 40, 30));
    ASSERT_TRUE(cut);
    EXPECT_EQ(opaque(*cut), expectedPattern(QRect(50, 170, 40, 30)));

    practising = true;
    freezeAndWait();
    EXPECT_EQ(freeze.frozenImage(screenAt(0))->pixel(40, 40),
              sim::SimScreenCapture::patternAt(20, 20) ^ (sim::SimScreenCapture::windowColor(own.number) & 0xffffff));
}

TEST_F(ScreenFreezeTest, aDisplayThatFailsIsLeftWithoutPicture)
{
    desktop.displays().setScreens({{QStringLiteral("One"), QRectF(0, 0, 200, 100), {}, 1.0},
                                   {QStringLiteral("Two"), QRectF(200, 0, 200, 100), {}, 1.0}});
    pictures().failCapturesOf(displayNumberOf(QStringLiteral("Two")));
    freezeAndWait();
    EXPECT_TRUE(freeze.frozenImage(screenAt(0)));
    EXPECT_FALSE(freeze.frozenImage(screenAt(1)));
    EXPECT_FALSE(freeze.croppedImage(screenAt(1), std::nullopt, QRectF(210, 10, 20, 20)));
}

TEST_F(ScreenFreezeTest, onlyTheLatestFreezeKeepsItsPictures)
{
    desktop.displays().setScreens({{QStringLiteral("One"), QRectF(0, 0, 200, 100), {}, 1.0}});
    const WindowInfo own = desktop.windows().open(editor, QRectF(0, 0, 50, 50));

    // A discard while the body still captures: nothing is stored when it ends.
    pictures().holdCaptures();
    freeze.freezeScreens();
    QFuture<void> discarded = freeze.pendingTask();
    freeze.discard();
    pictures().releaseCaptures();
    discarded.waitForFinished();
    EXPECT_FALSE(freeze.hasImages());

    // Two freezes in a row: the first leaves the window out, the second keeps it; only the
    // second's pictures stay, whichever body ends last.
    pictures().holdCaptures();
    ownNotCaptured = {own.number};
    freeze.freezeScreens();
    QFuture<void> first = freeze.pendingTask();
    ownNotCaptured.clear();
    freeze.freezeScreens();
    QFuture<void> second = freeze.pendingTask();
    pictures().releaseCaptures();
    first.waitForFinished();
    second.waitForFinished();
    ASSERT_TRUE(freeze.hasImages());
    EXPECT_NE(freeze.frozenImage(screenAt(0))->pixel(10, 10), sim::SimScreenCapture::patternAt(10, 10));

    freeze.discard();
    EXPECT_FALSE(freeze.hasImages());
}

TEST_F(ScreenFreezeTest, whenSettledCallsBackOnTheMainThreadAfterTheFreeze)
{
    pictures().holdCaptures();
    freeze.freezeScreens();
    QObject receiver;
    bool called = false;
    freeze.whenSettled(&receiver, [&] {
        called = true;
        EXPECT_EQ(QThread::currentThread(), receiver.thread());
        EXPECT_TRUE(freeze.hasImages());
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(called);
    pictures().releaseCaptures();
    EXPECT_TRUE(eventually([&] { return called; }));
}

TEST(CropDisplayImageTest, cutsAtThePicturesDensityAndHoldsTheLongerSide)
{
    // A Retina display of 2000 × 1200 points, areas in points with y up.
    const QRectF frame(0, 0, 2000, 1200);
    QImage picture(4000, 2400, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, sim::SimScreenCapture::patternAt(x, y));

    struct Case {
        const char* name;
        QRectF area;
        std::optional<qreal> limit;
        QSize size;
    };
    for (const Case& c : {Case{"limited", QRectF(100, 200, 1500, 500), 2000.0, QSize(2000, 667)},
                          Case{"unlimited", QRectF(100, 200, 1500, 500), std::nullopt, QSize(3000, 1000)},
                          Case{"under the limit", QRectF(100, 200, 200, 100), 2000.0, QSize(400, 200)},
                          Case{"half pixels", QRectF(10.25, 20.25, 30, 10), std::nullopt, QSize(60, 20)}}) {
        SCOPED_TRACE(c.name);
        const std::optional<QImage> cut = cropDisplayImage(picture, c.limit, c.area, frame);
        ASSERT_TRUE(cut);
        EXPECT_EQ(cut->size(), c.size);
    }
    // Whole-pixel edges without scaling: exactly the pixels under the area.
    const std::optional<QImage> exact = cropDisplayImage(picture, std::nullopt, QRectF(100, 200, 1500, 500), frame);
    QImage expected(3000, 1000, QImage::Format_RGB32);
    for (int y = 0; y < 1000; ++y)
        for (int x = 0; x < 3000; ++x)
            expected.setPixel(x, y, sim::SimScreenCapture::patternAt(200 + x, 1000 + y));
    EXPECT_EQ(*exact, expected);

    EXPECT_FALSE(cropDisplayImage(picture, std::nullopt, QRectF(2100, 0, 50, 50), frame)) << "outside the picture";
}

TEST(OpenMenuWindowTest, isAnotherApplicationsVisibleMenuOfSomeSize)
{
    constexpr qint32 own = 42;
    const auto menu = [](std::optional<qint32> owner, std::optional<qreal> alpha, QSizeF size, int layer) {
        WindowInfo window;
        window.ownerPid = owner;
        window.alpha = alpha;
        window.bounds = QRectF(QPointF(100, 100), size);
        window.layer = layer;
        return window;
    };
    struct Case {
        const char* name;
        WindowInfo window;
        bool open;
    };
    const QSizeF menuSize(200, 300);
    for (const Case& c : {
             Case{"another's menu", menu(7, 1.0, menuSize, WindowLayer::popUpMenu), true},
             Case{"nearly invisible", menu(7, 0.05, menuSize, WindowLayer::popUpMenu), false},
             Case{"narrow", menu(7, 1.0, QSizeF(20, 300), WindowLayer::popUpMenu), false},
             Case{"own menu", menu(own, 1.0, menuSize, WindowLayer::popUpMenu), false},
             Case{"no owner or alpha said", menu(std::nullopt, std::nullopt, menuSize, WindowLayer::popUpMenu), true},
             Case{"ordinary window", menu(7, 1.0, menuSize, WindowLayer::normal), false},
         }) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(isOpenMenuWindow(c.window, own), c.open);
    }
}

} // namespace
} // namespace quorvel::test
