// The capture paths through the real X11 service, against a real X server.

#include "capture/area_image.h"
#include "capture/capture_context.h"
#include "capture/screen_freeze.h"
#include "capture/shareable_content.h"
#include "capture/window_screenshot.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sim/sim_screen_capture.h"
#include "platform/sim/sim_screens.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>

#include <xcb/xcb.h>

#include <cstdlib>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// Where the pattern window lies, in the server's pixels (y down).
const QRect patternArea(300, 200, 400, 300);
// Our own window that captures leave out, above the pattern window.
const QRect ownArea(350, 250, 100, 80);

QRgb patternAt(int x, int y)
{
    return sim::SimScreenCapture::patternAt(x, y);
}

// The pattern as it shows at these pixels of the pattern window.
QImage expectedPattern(const QRect& pixels)
{
    QImage image(pixels.size(), QImage::Format_RGB32);
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            image.setPixel(x, y, patternAt(pixels.x() + x, pixels.y() + y));
    return image;
}

// Where two pictures first differ, for a failure message; empty when they are equal.
std::string firstDifference(const QImage& actual, const QImage& expected)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size %1x%2 instead of %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height())
            .toStdString();
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y))
                return QStringLiteral("pixel (%1, %2) is %3 instead of %4")
                    .arg(x)
                    .arg(y)
                    .arg(actual.pixel(x, y), 8, 16)
                    .arg(expected.pixel(x, y), 8, 16)
                    .toStdString();
    return {};
}

QImage decoded(const CaptureResult<Payload>& result)
{
    if (const CaptureFailure* failure = failureOf(result)) {
        ADD_FAILURE() << message(*failure).toStdString();
        return {};
    }
    const auto& image = std::get<Payload::Image>(std::get<Payload>(result).value());
    return QImage::fromData(image.png, "PNG").convertToFormat(QImage::Format_RGB32);
}

class RealCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        client = std::make_unique<X11TestClient>(desktop->display());
        ASSERT_TRUE(client->isConnected());
        windowList = std::make_unique<X11WindowList>(desktop->display());
        screenCapture = std::make_unique<X11ScreenCapture>(desktop->display(), *windowList);
        cache = std::make_unique<ShareableContentCache>(*screenCapture, scheduler);
        context = std::make_unique<CaptureContext>(CaptureContext{*screenCapture, *cache, screens, scheduler,
                                                                  [] { return false; }, [this] { return ownWindows; }});
        freeze = std::make_unique<ScreenFreeze>(*context);
        // Qt names the server's one monitor "screen".
        screens.setScreens(
            {{QStringLiteral("screen"), QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), {}, 1.0}});

        patternWindow = showPattern();
        ownWindow = showPlain(ownArea, 0xff0000);
        // Dressed as Qt dresses the application's frameless windows.
        client->setAtoms(ownWindow, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_UTILITY"});
        client->sync();
        ownWindows = {ownWindow};
    }

    void TearDown() override
    {
        if (!client)
            return;
        xcb_destroy_window(client->connection, patternWindow);
        xcb_destroy_window(client->connection, ownWindow);
        client->sync();
    }

    // A window that the server paints itself from its background, so it shows its pattern
    // again at once whenever it is uncovered. Listed like an application's window.
    xcb_window_t showPattern()
    {
        xcb_connection_t* x = client->connection;
        const xcb_window_t window = client->create(patternArea, true);
        client->setAtoms(window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
        client->setCardinals(window, "_NET_WM_PID", {quint32(QCoreApplication::applicationPid())});
        const xcb_pixmap_t pixmap = xcb_generate_id(x);
        xcb_create_pixmap(x, 24, pixmap, client->root, uint16_t(patternArea.width()), uint16_t(patternArea.height()));
        const xcb_gcontext_t gc = xcb_generate_id(x);
        xcb_create_gc(x, gc, pixmap, 0, nullptr);
        const QImage pattern = expectedPattern(QRect(QPoint(), patternArea.size()));
        constexpr int rowsPerRequest = 32;
        for (int y = 0; y < pattern.height(); y += rowsPerRequest) {
            const int rows = std::min(rowsPerRequest, pattern.height() - y);
            xcb_put_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, gc, uint16_t(pattern.width()), uint16_t(rows), 0,
                          int16_t(y), 0, 24, uint32_t(pattern.bytesPerLine() * rows), pattern.constScanLine(y));
        }
        const uint32_t background[] = {pixmap};
        xcb_change_window_attributes(x, window, XCB_CW_BACK_PIXMAP, background);
        xcb_free_gc(x, gc);
        xcb_free_pixmap(x, pixmap);
        client->map(window);
        client->sync();
        return window;
    }

    xcb_window_t showPlain(const QRect& area, uint32_t pixel)
    {
        const xcb_window_t window = client->create(area, true);
        const uint32_t background[] = {pixel};
        xcb_change_window_attributes(client->connection, window, XCB_CW_BACK_PIXEL, background);
        client->map(window);
        client->raise(window);
        client->sync();
        return window;
    }

    bool isMapped(xcb_window_t window) const
    {
        auto* attributes = xcb_get_window_attributes_reply(
            client->connection, xcb_get_window_attributes(client->connection, window), nullptr);
        const bool mapped = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
        std::free(attributes);
        return mapped;
    }

    // The server's pixels, y down, as an area in points with y up on the one screen.
    static QRectF pointsOf(const QRect& pixels)
    {
        return {qreal(pixels.x()), qreal(RealDesktop::screenHeight - pixels.y() - pixels.height()),
                qreal(pixels.width()), qreal(pixels.height())};
    }

    RealDesktop* desktop = nullptr;
    std::unique_ptr<X11TestClient> client;
    QtScheduler scheduler;
    sim::SimScreens screens;
    std::unique_ptr<X11WindowList> windowList;
    std::unique_ptr<X11ScreenCapture> screenCapture;
    std::unique_ptr<ShareableContentCache> cache;
    std::unique_ptr<CaptureContext> context;
    std::unique_ptr<ScreenFreeze> freeze;
    QSet<quint32> ownWindows;
    xcb_window_t patternWindow = XCB_NONE;
    xcb_window_t ownWindow = XCB_NONE;
};

TEST_F(RealCaptureTest, listsTheScreenAndItsWindowsAndGrantsAccess)
{
    EXPECT_TRUE(screenCapture->hasScreenCaptureAccess());
    const CaptureResult<ShareableContent> read = cache->read();
    ASSERT_FALSE(failureOf(read)) << message(*failureOf(read)).toStdString();
    const ShareableContent& content = std::get<ShareableContent>(read);
    ASSERT_EQ(content.displays.size(), 1);
    EXPECT_EQ(content.displays.first(),
              (ShareableDisplay{displayNumberOf(QStringLiteral("screen")),
                                QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight)}));
    const auto pattern = std::find_if(content.windows.cbegin(), content.windows.cend(),
                                      [&](const ShareableWindow& window) { return window.windowID == patternWindow; });
    ASSERT_NE(pattern, content.windows.cend());
    EXPECT_EQ(pattern->frame, QRectF(patternArea));
    EXPECT_EQ(pattern->owningProcessID, qint32(QCoreApplication::applicationPid()));
}

TEST_F(RealCaptureTest, anAreaShowsTheScreenWithoutOwnWindows)
{
    const QRect area(320, 220, 200, 150); // the own window lies inside it
    const QImage picture =
        decoded(captureAreaImage(pointsOf(area), screens.mainScreen(), ImageQuality::full, *context, *freeze));
    EXPECT_EQ(firstDifference(picture, expectedPattern(area.translated(-patternArea.topLeft()))), "");
    EXPECT_TRUE(isMapped(ownWindow)) << "shown again after the shot";

    // The same area with our window left in, as while practising.
    ownWindows.clear();
    const QImage withOwn =
        decoded(captureAreaImage(pointsOf(area), screens.mainScreen(), ImageQuality::full, *context, *freeze));
    EXPECT_EQ(withOwn.pixel(ownArea.x() - area.x() + 5, ownArea.y() - area.y() + 5), qRgb(255, 0, 0));
}

TEST_F(RealCaptureTest, aWindowShowsAloneWithoutOwnWindowsAbove)
{
    const QImage picture = decoded(findShareableWindow(patternWindow, ImageQuality::full, *context));
    // No compositing manager runs here: the window is what the screen shows of it.
    EXPECT_EQ(firstDifference(picture, expectedPattern(QRect(QPoint(), patternArea.size()))), "");
    EXPECT_TRUE(isMapped(ownWindow));

    const CaptureResult<Payload> gone = findShareableWindow(0x7ffffff, ImageQuality::full, *context);
    ASSERT_TRUE(failureOf(gone));
    EXPECT_EQ(*failureOf(gone), CaptureFailure(CaptureError::noWindow));
}

TEST_F(RealCaptureTest, aWindowComesWholeFromTheCompositingManager)
{
    QProcess* compositor = desktop->launch(QStringLiteral("xcompmgr"));
    if (!compositor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "xcompmgr is not installed (scripts/deps installs it)";
    const xcb_atom_t selection = client->atom("_NET_WM_CM_S0");
    ASSERT_TRUE(RealDesktop::waitUntil([&] {
        auto* owner = xcb_get_selection_owner_reply(client->connection,
                                                    xcb_get_selection_owner(client->connection, selection), nullptr);
        const bool owned = owner && owner->owner != XCB_NONE;
        std::free(owner);
        return owned;
    }));
    // Another application's window above the pattern does not show in its picture, though
    // the screen shows it.
    const xcb_window_t above = showPlain(QRect(400, 300, 120, 90), 0x00ff00);
    const DisplayShot spot{displayNumberOf(QStringLiteral("screen")), {}, QSize(1, 1), QRectF(410, 310, 1, 1)};
    EXPECT_TRUE(RealDesktop::waitUntil([&] {
        const ScreenCaptureResult<QImage> shown = screenCapture->capture(spot);
        return std::holds_alternative<QImage>(shown) && std::get<QImage>(shown).pixel(0, 0) == qRgb(0, 255, 0);
    }));
    const QImage picture = decoded(findShareableWindow(patternWindow, ImageQuality::full, *context));
    EXPECT_EQ(firstDifference(picture, expectedPattern(QRect(QPoint(), patternArea.size()))), "");
    xcb_destroy_window(client->connection, above);
    desktop->end(compositor);
}

TEST_F(RealCaptureTest, theFrozenDisplayHoldsTheScreenWithoutOwnWindows)
{
    freeze->freezeScreens();
    freeze->pendingTask().waitForFinished();
    const std::optional<QImage> frozen = freeze->frozenImage(screens.mainScreen());
    ASSERT_TRUE(frozen);
    ASSERT_EQ(frozen->size(), QSize(RealDesktop::screenWidth, RealDesktop::screenHeight));
    EXPECT_EQ(firstDifference(frozen->copy(patternArea).convertToFormat(QImage::Format_RGB32),
                              expectedPattern(QRect(QPoint(), patternArea.size()))),
              "");

    // A window that opens later is not in the area cut from the frozen display.
    const xcb_window_t later = showPlain(QRect(500, 400, 60, 60), 0x0000ff);
    const QRect area(480, 380, 150, 100);
    const QImage picture =
        decoded(captureAreaImage(pointsOf(area), screens.mainScreen(), ImageQuality::full, *context, *freeze));
    EXPECT_EQ(firstDifference(picture, expectedPattern(area.translated(-patternArea.topLeft()))), "");
    EXPECT_FALSE(freeze->hasImages());
    xcb_destroy_window(client->connection, later);
}

// The System V shared-memory segments this process has attached.
int attachedSegments()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return -1;
    return int(maps.readAll().count("/SYSV"));
}

TEST_F(RealCaptureTest, keepsNoScreenOfSharedMemoryOnceItsPicturesAreGone)
{
    const int before = attachedSegments();
    freeze->freezeScreens();
    freeze->pendingTask().waitForFinished();
    ASSERT_TRUE(freeze->hasImages());
    if (attachedSegments() <= before)
        GTEST_SKIP() << "the X server hands out no shared memory";
    const QRect area(320, 220, 200, 150);
    decoded(captureAreaImage(pointsOf(area), screens.mainScreen(), ImageQuality::full, *context, *freeze));
    ASSERT_FALSE(freeze->hasImages());
    EXPECT_EQ(attachedSegments(), before);

    const auto shot =
        screenCapture->capture(DisplayShot{displayNumberOf(QStringLiteral("screen")), {}, area.size(), QRectF(area)});
    ASSERT_TRUE(std::holds_alternative<QImage>(shot));
    EXPECT_EQ(attachedSegments(), before + 1) << "the picture reads the segment while it lives";
}

} // namespace
} // namespace quorvel::test
