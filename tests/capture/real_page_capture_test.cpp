// The whole-page capture of a real browser page under Xvfb: found, scrolled and joined
// through the accessibility bus, XTest and the X server only, off the main thread as the
// application runs it.

#include "capture/capture_context.h"
#include "capture/page/page_capture.h"
#include "capture/page/page_finder.h"
#include "capture/shareable_content.h"
#include "platform/linux/x11/x11_screen_capture.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sim/sim_screens.h"
#include "shown_region_frame.h"
#include "support/chromium_browser.h"
#include "support/compositing_manager.h"
#include "support/long_browser_page.h"
#include "support/real_accessibility.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

class RealPageCaptureTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        real = std::make_unique<test::RealAccessibility>(desktop->display());
        screenCapture = std::make_unique<X11ScreenCapture>(desktop->display(), real->windowList);
        cache = std::make_unique<ShareableContentCache>(*screenCapture, scheduler);
        context = std::make_unique<CaptureContext>(CaptureContext{
            *screenCapture, *cache, screens, scheduler, [] { return false; }, [] { return QSet<quint32>(); }});
        screens.setScreens(
            {{QStringLiteral("screen"), QRectF(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), {}, 1.0}});
        controls = std::make_unique<PageControls>(
            PageControls{real->accessibility, real->poster, screens, schedulerPause(scheduler, {})});
    }

    void TearDown() override
    {
        if (browser)
            desktop->end(browser);
    }

    // Opens the page in a browser of its own, scrolled to `anchor`, and waits until it is
    // laid out. False, with the test skipped, when there is no browser.
    bool open(const QByteArray& html, const QString& anchor)
    {
        browser = longpage::openInBrowser(*desktop, folder, html, anchor);
        if (!browser)
            return false;
        processID = qint32(browser->processId());
        windowFrame = longpage::waitUntilLaidOut(real->accessibility, screens, processID);
        EXPECT_TRUE(windowFrame) << "the browser showed the page";
        return windowFrame.has_value();
    }

    // The page's rows as the screen shows them, header included (global points, y up), once
    // they are painted; none after 30 seconds. For a browser whose window the accessibility
    // bus does not tell, where the user drags over the page.
    std::optional<QRectF> rowsOnScreen() const
    {
        const QRectF screen(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight);
        std::optional<QRectF> rows;
        RealDesktop::waitUntil(
            [&] {
                const CaptureResult<QImage> taken = regionSnapshot(screen, *context);
                if (failureOf(taken))
                    return false;
                const QImage picture = std::get<QImage>(taken);
                const int x = 640; // inside the window, right of the rows' numbers
                int top = -1;
                int bottom = -1;
                for (int y = 0; y < picture.height(); ++y)
                    if (longpage::rowOf(picture.pixel(x, y))) {
                        top = top < 0 ? y : top;
                        bottom = y;
                    }
                if (top < 0 || bottom - top < 4 * longpage::rowHeight)
                    return false;
                rows = QRectF(20, picture.height() - bottom - 1, 1100, bottom + 1 - top);
                return true;
            },
            std::chrono::seconds(30));
        return rows;
    }

    // The whole-page capture on a thread of its own, as the application runs it: found (or
    // the `dragged` area), then taken with `shooters`; none when the page was not found.
    std::optional<CaptureResult<std::optional<Payload>>> run(const ScrollingCapture::ShooterMaker& shooters)
    {
        std::optional<CaptureResult<std::optional<Payload>>> result;
        std::thread worker([&] {
            const auto snapshot = [this](const QRectF& rect) { return regionSnapshot(rect, *context); };
            if (dragged) {
                mover = PageMover();
                mover->area = *dragged;
                mover->rest = dragged->center();
            } else {
                mover = findPageMover(processID, *controls, snapshot);
            }
            if (!mover)
                return;
            const ScrollingCapture::Run request{*mover,
                                                stop,
                                                [](std::optional<PieceNumber> piece) {
                                                    return piece ? QStringLiteral("Page %1").arg(piece->number)
                                                                 : QStringLiteral("Page");
                                                },
                                                [this](const ScrollingCapture::Stage& stage) { stages.append(stage); },
                                                *controls,
                                                *context,
                                                shooters};
            result = ScrollingCapture::run(request);
        });
        RealDesktop::waitUntil([&] { return result.has_value(); }, 60s);
        worker.join();
        EXPECT_TRUE(mover) << "the page was found";
        return result;
    }

    // The pictures of the whole page in order from its top, taken with the desktop's shooter.
    QList<QImage> capture()
    {
        const std::optional<CaptureResult<std::optional<Payload>>> result =
            run(ScrollingCapture::desktopShooterMaker(*context));
        if (!result)
            return {};
        if (const CaptureFailure* failure = failureOf(*result)) {
            ADD_FAILURE() << message(*failure).toStdString();
            return {};
        }
        const std::optional<Payload>& payload = std::get<std::optional<Payload>>(*result);
        if (!payload) {
            ADD_FAILURE() << "the capture was cancelled";
            return {};
        }
        if (const auto* image = std::get_if<Payload::Image>(&payload->value()))
            return {QImage::fromData(image->png).convertToFormat(QImage::Format_RGB32)};
        QList<QImage> pieces;
        for (const QUrl& url : std::get<Payload::Files>(payload->value()).urls)
            pieces.append(QImage(url.toLocalFile()).convertToFormat(QImage::Format_RGB32));
        return pieces;
    }

    QImage windowView() const
    {
        const CaptureResult<QImage> taken = regionSnapshot(*windowFrame, *context);
        return failureOf(taken) ? QImage() : std::get<QImage>(taken).convertToFormat(QImage::Format_RGB32);
    }

    // Where the page is once it has stood still for half a second: the browser glides to
    // where the wheel sends it.
    std::optional<int> settledOffset() const
    {
        std::optional<int> offset = longpage::scrollOffset(windowView());
        QElapsedTimer still;
        still.start();
        RealDesktop::waitUntil(
            [&] {
                const std::optional<int> now = longpage::scrollOffset(windowView());
                if (now != offset) {
                    offset = now;
                    still.restart();
                }
                return still.elapsed() >= 500;
            },
            10s);
        return offset;
    }

    RealDesktop* desktop = nullptr;
    QtScheduler scheduler;
    sim::SimScreens screens;
    std::unique_ptr<test::RealAccessibility> real;
    std::unique_ptr<X11ScreenCapture> screenCapture;
    std::unique_ptr<ShareableContentCache> cache;
    std::unique_ptr<CaptureContext> context;
    std::unique_ptr<PageControls> controls;
    QTemporaryDir folder;
    QProcess* browser = nullptr;
    qint32 processID = 0;
    std::optional<QRectF> windowFrame;
    std::optional<PageMover> mover;
    std::optional<QRectF> dragged; // the area chosen in the selector, when one was
    ScrollingCapture::Stop stop;
    QList<ScrollingCapture::Stage> stages;
};

TEST_F(RealPageCaptureTest, takesEveryRowOfABrowserPageOnceAndPutsThePageBack)
{
    constexpr int rows = 48; // five screens
    if (!open(longpage::longPage(rows), QStringLiteral("row20")))
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed (scripts/deps installs it)";
    const std::optional<int> startOffset = longpage::scrollOffset(windowView());
    ASSERT_TRUE(startOffset);

    const QList<QImage> pieces = capture();
    ASSERT_FALSE(pieces.isEmpty());
    EXPECT_TRUE(mover->bar.isNull()) << "the browser shows no scroll bar to set";
    longpage::expectEveryRowOnce(longpage::joined(pieces), rows);
    EXPECT_EQ(stages.first(), ScrollingCapture::Stage{ScrollingCapture::Stage::Kind::toTop});
    EXPECT_GE(stages.last().screens, 4);

    // Back where the user had it, to within the one notch the wheel turns at least.
    const std::optional<int> endOffset = longpage::scrollOffset(windowView());
    ASSERT_TRUE(endOffset);
    EXPECT_LT(std::abs(*endOffset - *startOffset), mover->pointsPerWheelClick)
        << "from " << *startOffset << " to " << *endOffset;
}

// Chromium scrolls its own distance per notch, gliding: the way back still ends where the
// user had the page, within half a notch.
TEST_F(RealPageCaptureTest, putsAChromiumPageBackWithinHalfANotch)
{
    constexpr int rows = 48;
    browser = openInChromium(*desktop, folder, longpage::longPage(rows), QStringLiteral("row0"));
    if (!browser)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Chromium is not installed (scripts/deps installs it)";
    dragged = rowsOnScreen();
    ASSERT_TRUE(dragged) << "Chromium showed the page";
    windowFrame = dragged;
    // The user turns the wheel down to row 4, as a user reads.
    real->poster.postScrollWheel(-7, toQtGlobal(dragged->center(), screens));
    const std::optional<int> startOffset = settledOffset();
    ASSERT_TRUE(startOffset);

    const QList<QImage> pieces = capture();
    ASSERT_FALSE(pieces.isEmpty());
    longpage::expectEveryRowOnce(longpage::joined(pieces), rows);
    const std::optional<int> endOffset = settledOffset();
    ASSERT_TRUE(endOffset);
    EXPECT_LE(std::abs(*endOffset - *startOffset), mover->pointsPerWheelClick / 2)
        << "from " << *startOffset << " to " << *endOffset << ", " << mover->pointsPerWheelClick << " points a notch";
}

// The pictures fail for good after three screens (the display went away): the run ends
// with that error, and the wheel alone, with no picture to look at, brings the page back to
// where the user had it, to the nearest notch.
TEST_F(RealPageCaptureTest, aCaptureWhosePicturesFailMidwayPutsThePageBackWhereItWas)
{
    constexpr int rows = 60;
    if (!open(longpage::longPage(rows), QStringLiteral("row25")))
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed (scripts/deps installs it)";
    const std::optional<int> startOffset = settledOffset();
    ASSERT_TRUE(startOffset);

    const CaptureFailure goneAway(ScreenCaptureError{QStringLiteral("the display went away")});
    const ScrollingCapture::ShooterMaker desktopShooters = ScrollingCapture::desktopShooterMaker(*context);
    const ScrollingCapture::ShooterMaker failingAfterThreeScreens =
        [&](const ScreenInfo& screen, const std::optional<PageWindow>& window,
            const QRectF& region) -> CaptureResult<RegionShooter> {
        CaptureResult<RegionShooter> made = desktopShooters(screen, window, region);
        if (failureOf(made))
            return made;
        return RegionShooter([this, goneAway, shoot = std::get<RegionShooter>(made)]() -> CaptureResult<QImage> {
            // The stages are reported on the capture's thread, the one that shoots.
            if (!stages.isEmpty() && stages.last().kind == ScrollingCapture::Stage::Kind::taking &&
                stages.last().screens >= 3)
                return goneAway;
            return shoot();
        });
    };
    const std::optional<CaptureResult<std::optional<Payload>>> result = run(failingAfterThreeScreens);
    ASSERT_TRUE(result);
    ASSERT_NE(failureOf(*result), nullptr);
    EXPECT_EQ(*failureOf(*result), goneAway);
    ASSERT_EQ(stages.last(), (ScrollingCapture::Stage{ScrollingCapture::Stage::Kind::taking, 3}));

    const std::optional<int> endOffset = settledOffset();
    ASSERT_TRUE(endOffset);
    EXPECT_LE(std::abs(*endOffset - *startOffset), mover->pointsPerWheelClick / 2 + 1)
        << "from " << *startOffset << " to " << *endOffset << ", " << mover->pointsPerWheelClick << " points a notch";
}

// A part that scrolls, dragged over in the selector rather than found, is ringed by the
// region frame while it is taken, as the flows show it: the pictures show the page, not the
// frame, with and without a compositing manager.
TEST_F(RealPageCaptureTest, picturesOfADraggedAreaShowThePageNotTheFrameAroundIt)
{
    constexpr int rows = 30;
    X11TestClient client(desktop->display());
    ASSERT_TRUE(client.isConnected());
    for (const bool withCompositor : {false, true}) {
        SCOPED_TRACE(withCompositor ? "with a compositing manager" : "without one");
        // The manager runs before the browser opens, as on a desktop that has one: a browser
        // open before a manager started under it was seen to show no new picture through it
        // for many seconds.
        const CompositingManager compositing(*desktop, client, withCompositor);
        if (!compositing.unavailableReason().isEmpty())
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << compositing.unavailableReason().toStdString();
        ASSERT_EQ(compositing.runs(), withCompositor);
        if (!open(longpage::longPage(rows), QStringLiteral("row12")))
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed (scripts/deps installs it)";
        const auto closeBrowser = qScopeGuard([this] {
            desktop->end(browser);
            browser = nullptr;
        });
        // Where the page shows in the window: what a person drags over.
        {
            const auto snapshot = [this](const QRectF& rect) { return regionSnapshot(rect, *context); };
            std::optional<PageMover> found;
            std::atomic<bool> done = false;
            std::thread finder([&] {
                found = findPageMover(processID, *controls, snapshot);
                done = true;
            });
            // The finder's pauses are timed on this thread.
            RealDesktop::waitUntil([&] { return done.load(); }, 60s);
            finder.join();
            ASSERT_TRUE(found) << "the page was found";
            dragged = found->area;
        }

        // Where nothing composites, a window over the area would be black in every picture.
        const ShownRegionFrame frame(*desktop, flipped(*dragged, RealDesktop::screenHeight).toRect());
        ASSERT_TRUE(frame.waitUntilPainted()) << "the frame never painted";
        // A compositing manager shows a window a moment after it painted: the capture starts
        // once the screen shows the ring beside the area, as the user sees it.
        const QRectF besideTheArea(dragged->left() - 2, dragged->center().y(), 1, 1);
        EXPECT_TRUE(RealDesktop::waitUntil([&] {
            const CaptureResult<QImage> shown = regionSnapshot(besideTheArea, *context);
            if (failureOf(shown))
                return false;
            const QRgb pixel = std::get<QImage>(shown).pixel(0, 0);
            return qRed(pixel) > 200 && qGreen(pixel) < 100 && qBlue(pixel) < 100;
        })) << "the screen never showed the ring";

        const QList<QImage> pieces = capture();
        ASSERT_FALSE(pieces.isEmpty());
        // The whole page: every row once, in order from the first, and nothing else but the
        // header; a window over the area would have made every picture black.
        const QImage page = longpage::joined(pieces);
        const QList<longpage::ColourRun> runs = longpage::runsDown(page, page.width() * 3 / 4);
        QList<longpage::ColourRun> shownRows;
        for (const longpage::ColourRun& run : runs) {
            EXPECT_TRUE(run.row >= 0 || run.height <= longpage::headerHeight) << longpage::describe(runs);
            if (run.row >= 0)
                shownRows.append(run);
        }
        EXPECT_EQ(shownRows.size(), rows) << "every row once: " << longpage::describe(runs);
        for (int index = 0; index < shownRows.size(); ++index)
            EXPECT_EQ(shownRows[index].row, index) << longpage::describe(runs);
    }
}

TEST_F(RealPageCaptureTest, followsAPageThatGrowsWhileItIsTaken)
{
    constexpr int rows = 30;
    constexpr int lazyRows = 18; // added once the end comes into view
    if (!open(longpage::longPage(rows, lazyRows), QStringLiteral("row10")))
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed (scripts/deps installs it)";

    const QList<QImage> pieces = capture();
    ASSERT_FALSE(pieces.isEmpty());
    longpage::expectEveryRowOnce(longpage::joined(pieces), rows + lazyRows);
}

} // namespace
} // namespace quorvel::test
