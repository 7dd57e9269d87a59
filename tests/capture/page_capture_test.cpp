#include "capture_test_fixture.h"
#include "simulated_page.h"

#include "capture/page/page_capture.h"

#include <QFile>

namespace quorvel::test {
namespace {

using ScrollingCapture::Stage;
using StageKind = ScrollingCapture::Stage::Kind;
using std::chrono::milliseconds;

class PageCaptureTest : public CaptureTest {
protected:
    RunningApplication browser =
        desktop.apps().launch(QStringLiteral("org.example.browser"), QStringLiteral("Browser"));
    QList<Stage> stages;
    QList<milliseconds> waits;
    std::function<void(const Stage&)> onStage;
    int picturesUntilFailure = -1;
    std::optional<qsizetype> stopAtWait; // the user presses Stop during this wait
    PageControls controls{desktop.accessibility(), desktop.eventPoster(), desktop.screens(),
                          [this](milliseconds pause) {
                              waits.append(pause);
                              advance(pause);
                              if (stopAtWait && waits.size() == *stopAtWait)
                                  stop.requested = true;
                              return true;
                          }};
    ScrollingCapture::Stop stop;

    CaptureResult<std::optional<Payload>> capture(SimulatedPage& page, PageMover& mover)
    {
        const ScrollingCapture::ShooterMaker makeShooter = [&](const ScreenInfo&, const std::optional<PageWindow>&,
                                                               const QRectF& clip) -> CaptureResult<RegionShooter> {
            EXPECT_EQ(clip, page.region);
            RegionShooter shoot = page.shooter();
            return RegionShooter([this, shoot]() -> CaptureResult<QImage> {
                if (picturesUntilFailure == 0)
                    return CaptureFailure(ScreenCaptureError{QStringLiteral("the display went away")});
                --picturesUntilFailure;
                return shoot();
            });
        };
        const ScrollingCapture::Run request{mover,
                                            stop,
                                            [](std::optional<PieceNumber> piece) {
                                                return piece ? QStringLiteral("Page %1").arg(piece->number)
                                                             : QStringLiteral("Page");
                                            },
                                            [this](const Stage& stage) {
                                                stages.append(stage);
                                                if (onStage)
                                                    onStage(stage);
                                            },
                                            controls,
                                            context,
                                            makeShooter};
        return ScrollingCapture::run(request);
    }

    static PageMover moverFor(const QRectF& region)
    {
        PageMover mover;
        mover.area = region;
        mover.rest = region.center();
        mover.pointsPerWheelClick = 1; // as the simulated page scrolls
        return mover;
    }

    static QImage onePicture(const CaptureResult<std::optional<Payload>>& result)
    {
        const auto* payload = std::get_if<std::optional<Payload>>(&result);
        if (!payload || !*payload || !std::holds_alternative<Payload::Image>((*payload)->value()))
            return {};
        return QImage::fromData(std::get<Payload::Image>((*payload)->value()).png)
            .convertToFormat(QImage::Format_RGB32);
    }

    static QList<QUrl> files(const CaptureResult<std::optional<Payload>>& result)
    {
        const auto* payload = std::get_if<std::optional<Payload>>(&result);
        if (!payload || !*payload || !std::holds_alternative<Payload::Files>((*payload)->value()))
            return {};
        return std::get<Payload::Files>((*payload)->value()).urls;
    }
};

TEST_F(PageCaptureTest, takesThePageFromTheTopJoinsItAndPutsItBack)
{
    const QImage content = noisePage(300, 420, 21);
    SimulatedPage page(desktop, content, QRectF(100, 100, 300, 300));
    page.moveTo(70); // where the user had it
    PageMover mover = moverFor(page.region);

    const auto result = capture(page, mover);
    EXPECT_EQ(onePicture(result), content);
    EXPECT_EQ(stages, (QList<Stage>{{StageKind::toTop}, {StageKind::taking, 1}, {StageKind::taking, 2}}));
    EXPECT_EQ(page.offset, 70);
    // At the end the page stops moving: retaken twice, after 600 and 800 ms; the way back
    // pauses only between its turns after that.
    const qsizetype lastRetake = waits.lastIndexOf(milliseconds(800));
    ASSERT_GE(lastRetake, 2);
    EXPECT_EQ(waits.mid(lastRetake - 2, 3),
              (QList<milliseconds>{milliseconds(400), milliseconds(600), milliseconds(800)}));
}

TEST_F(PageCaptureTest, cutsALongPageAtFifteenScreensAndSplitsIt)
{
    SimulatedPage page(desktop, noisePage(300, 3000, 22), QRectF(100, 100, 300, 100));
    page.moveTo(500);
    PageMover mover = moverFor(page.region);

    const auto result = capture(page, mover);
    ASSERT_FALSE(stages.isEmpty());
    EXPECT_EQ(stages.last(), (Stage{StageKind::cut, 15}));
    EXPECT_EQ(stages[stages.size() - 2], (Stage{StageKind::taking, 16})); // 100 + 18 × 80 rows
    const QList<QUrl> pieces = files(result);
    int rows = 0;
    for (const QUrl& piece : pieces) {
        rows += QImage(piece.toLocalFile()).height();
        QFile::remove(piece.toLocalFile());
    }
    EXPECT_EQ(rows, 1540);
    EXPECT_EQ(pieces.size(), 11); // at most 150 rows each
    EXPECT_EQ(page.offset, 500);
}

TEST_F(PageCaptureTest, stopDeliversWhatIsThereAndEveryWayOutPutsThePageBack)
{
    const QImage content = noisePage(300, 2000, 23);
    SimulatedPage page(desktop, content, QRectF(100, 100, 300, 200));

    // Stop while taking: the next loop head finishes with the part taken so far.
    page.moveTo(900);
    PageMover mover = moverFor(page.region);
    onStage = [this](const Stage& stage) { stop.requested = stage == Stage{StageKind::taking, 2}; };
    const auto stopped = capture(page, mover);
    const QList<QUrl> pieces = files(stopped);
    ASSERT_EQ(pieces.size(), 2); // 200 + 160 rows, in two pieces
    EXPECT_EQ(QImage(pieces[0].toLocalFile()).convertToFormat(QImage::Format_RGB32), content.copy(0, 0, 300, 180));
    for (const QUrl& piece : pieces)
        QFile::remove(piece.toLocalFile());
    EXPECT_EQ(page.offset, 900);

    // Stop on the way to the top: nothing is delivered.
    onStage = [this](const Stage& stage) { stop.requested = stage.kind == StageKind::toTop; };
    mover = moverFor(page.region);
    const auto beforeTop = capture(page, mover);
    ASSERT_NE(std::get_if<std::optional<Payload>>(&beforeTop), nullptr);
    EXPECT_FALSE(std::get<std::optional<Payload>>(beforeTop).has_value());

    // Stop after the first turn of the wheel towards the top: the page comes back down.
    onStage = nullptr;
    stop.requested = false;
    waits.clear();
    stopAtWait = 1;
    page.moveTo(900);
    mover = moverFor(page.region);
    const auto onTheWayUp = capture(page, mover);
    ASSERT_NE(std::get_if<std::optional<Payload>>(&onTheWayUp), nullptr);
    EXPECT_FALSE(std::get<std::optional<Payload>>(onTheWayUp).has_value());
    EXPECT_EQ(page.offset, 900);
    stopAtWait.reset();

    // A picture that fails midway, once the user's place was taken, ends the run with its
    // error, the page put back.
    stop.requested = false;
    onStage = nullptr;
    page.moveTo(900);
    mover = moverFor(page.region);
    picturesUntilFailure = 17;
    const auto failed = capture(page, mover);
    ASSERT_NE(failureOf(failed), nullptr);
    EXPECT_EQ(*failureOf(failed), CaptureFailure(ScreenCaptureError{QStringLiteral("the display went away")}));
    EXPECT_EQ(page.offset, 900);
}

// A browser's notch is far larger than a point, and a page moved by whole notches from its
// top reaches the user's place only to the nearest notch; nothing may add to that.
TEST_F(PageCaptureTest, putsThePageBackToTheNearestNotchOnEveryWayOut)
{
    constexpr double pointsPerNotch = 114; // a step down is 3 notches in the 500-point region
    const QImage content = noisePage(300, 6000, 25);
    struct Case {
        const char* name;
        int place; // where the user had the page
        int finderNotches; // the finder's turn towards the top, when it found the page so
        std::function<void(const Stage&)> onStage;
    };
    const Case cases[] = {
        {"taken to the end far below the place, back in more than one chunk", 300, 0, nullptr},
        {"pictures failing after three screens, the place below them", 1100, 4,
         [this](const Stage& stage) {
             if (stage == Stage{StageKind::taking, 3})
                 picturesUntilFailure = 0;
         }},
        {"stopped after two screens, the place below them", 1440, 0,
         [this](const Stage& stage) {
             stop.requested = stage == Stage{StageKind::taking, 2};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SimulatedPage page(desktop, content, QRectF(100, 100, 300, 500));
        page.pointsPerClick = pointsPerNotch;
        stop.requested = false;
        picturesUntilFailure = -1;
        onStage = c.onStage;
        PageMover mover = moverFor(page.region);
        page.moveTo(c.place);
        if (c.finderNotches > 0) {
            mover.startView = std::get<QImage>(page.shooter()());
            mover.startViewNotches = c.finderNotches;
            page.moveTo(c.place - c.finderNotches * pointsPerNotch);
        }

        const auto result = capture(page, mover);
        for (const QUrl& piece : files(result))
            QFile::remove(piece.toLocalFile());
        EXPECT_EQ(failureOf(result) != nullptr, picturesUntilFailure == 0);
        EXPECT_LE(std::abs(page.offset - c.place), pointsPerNotch / 2) << "at " << page.offset;
    }
}

TEST_F(PageCaptureTest, theBarStepThatReachesTheEndIsTheLast)
{
    const QImage content = noisePage(300, 500, 24);
    SimulatedPage page(desktop, content, QRectF(100, 100, 300, 200));
    page.addScrollBar(browser.processIdentifier);
    page.moveTo(150);
    PageMover mover = moverFor(page.region);
    mover.bar = page.bar;
    mover.scrollArea = page.scrollArea;
    mover.startValue = page.barValue();

    const auto result = capture(page, mover);
    const QList<QUrl> pieces = files(result); // 500 rows in pieces of at most 300
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_EQ(QImage(pieces[1].toLocalFile()).convertToFormat(QImage::Format_RGB32), content.copy(0, 250, 300, 250));
    for (const QUrl& piece : pieces)
        QFile::remove(piece.toLocalFile());
    EXPECT_TRUE(desktop.syntheticInput().wheelTurns().isEmpty());
    EXPECT_EQ(waits.count(milliseconds(250)), 3); // to the top, then two steps of 160 points
    EXPECT_EQ(page.barValue(), 150.0 / 300);
}

} // namespace
} // namespace quorvel::test
