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
#include "support/long_browser_page.h"
#include "support/real_accessibility.h"
#include "support/real_desktop.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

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

    // The whole-page capture on a thread of its own, as the application runs it: found,
    // then taken. The pictures in order from the top of the page.
    QList<QImage> capture()
    {
        std::optional<CaptureResult<std::optional<Payload>>> result;
        std::thread worker([&] {
            const auto snapshot = [this](const QRectF& rect) { return regionSnapshot(rect, *context); };
            mover = findPageMover(processID, *controls, snapshot);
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
                                                ScrollingCapture::desktopShooterMaker(*context)};
            result = ScrollingCapture::run(request);
        });
        RealDesktop::waitUntil([&] { return result.has_value(); }, 60s);
        worker.join();
        EXPECT_TRUE(mover) << "the page was found";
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

    // How far the page is scrolled, from where the first edge between two rows shows.
    static std::optional<int> pageOffset(const QImage& view)
    {
        if (view.isNull())
            return std::nullopt;
        int y = 0;
        const QList<longpage::ColourRun> runs = longpage::runsDown(view, view.width() * 3 / 4);
        for (qsizetype index = 0; index + 1 < runs.size(); ++index) {
            y += runs[index].height;
            if (runs[index].row >= 0 && runs[index + 1].row == runs[index].row + 1)
                return runs[index + 1].row * longpage::rowHeight - y;
        }
        return std::nullopt;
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
    ScrollingCapture::Stop stop;
    QList<ScrollingCapture::Stage> stages;
};

TEST_F(RealPageCaptureTest, takesEveryRowOfABrowserPageOnceAndPutsThePageBack)
{
    constexpr int rows = 48; // five screens
    if (!open(longpage::longPage(rows), QStringLiteral("row20")))
        GTEST_SKIP() << "Firefox ESR is not installed (scripts/deps installs it)";
    const std::optional<int> startOffset = pageOffset(windowView());
    ASSERT_TRUE(startOffset);

    const QList<QImage> pieces = capture();
    ASSERT_FALSE(pieces.isEmpty());
    EXPECT_TRUE(mover->bar.isNull()) << "the browser shows no scroll bar to set";
    longpage::expectEveryRowOnce(longpage::joined(pieces), rows);
    EXPECT_EQ(stages.first(), ScrollingCapture::Stage{ScrollingCapture::Stage::Kind::toTop});
    EXPECT_GE(stages.last().screens, 4);

    // Back where the user had it, to within the one notch the wheel turns at least.
    const std::optional<int> endOffset = pageOffset(windowView());
    ASSERT_TRUE(endOffset);
    EXPECT_LT(std::abs(*endOffset - *startOffset), mover->pointsPerWheelClick)
        << "from " << *startOffset << " to " << *endOffset;
}

TEST_F(RealPageCaptureTest, followsAPageThatGrowsWhileItIsTaken)
{
    constexpr int rows = 30;
    constexpr int lazyRows = 18; // added once the end comes into view
    if (!open(longpage::longPage(rows, lazyRows), QStringLiteral("row10")))
        GTEST_SKIP() << "Firefox ESR is not installed (scripts/deps installs it)";

    const QList<QImage> pieces = capture();
    ASSERT_FALSE(pieces.isEmpty());
    longpage::expectEveryRowOnce(longpage::joined(pieces), rows + lazyRows);
}

} // namespace
} // namespace quorvel::test
