#include "simulated_page.h"

#include "capture/page/page_mover.h"

namespace quorvel::test {
namespace {

using TopOutcome = PageMover::TopOutcome;
using WheelTurn = sim::SimEventPoster::WheelTurn;

class PageMoverTest : public SimDesktopTest {
public:
    const QRectF region{100, 200, 300, 500}; // 500 points high
    SimulatedPage page{desktop, noisePage(300, 4000, 11), region};
    RunningApplication browser =
        desktop.apps().launch(QStringLiteral("org.example.browser"), QStringLiteral("Browser"));
    QList<std::chrono::milliseconds> waits;
    PageControls controls{desktop.accessibility(), desktop.eventPoster(), desktop.screens(),
                          [this](std::chrono::milliseconds pause) {
                              waits.append(pause);
                              advance(pause);
                              return true;
                          }};
    PageMover mover = [this] {
        PageMover made;
        made.area = region;
        made.rest = region.center();
        made.pointsPerWheelClick = 1;
        return made;
    }();
    ScrollingCapture::Stop stop;

    QList<int> clicks() const
    {
        QList<int> list;
        for (const WheelTurn& turn : desktop.syntheticInput().wheelTurns())
            list.append(turn.clicks);
        return list;
    }
    void useBar()
    {
        page.addScrollBar(browser.processIdentifier);
        mover.bar = page.bar;
        mover.scrollArea = page.scrollArea;
    }
};

TEST_F(PageMoverTest, wheelAmountsFollowTheRegionAndTheMeasuredNotch)
{
    struct Case {
        const char* name;
        double pointsPerClick;
        std::function<void(PageMoverTest&)> act;
        QList<int> clicks;
    };
    const Case cases[] = {
        {"a round towards the top is three heights",
         1,
         [](PageMoverTest& t) {
             t.page.moveTo(600);
             t.stop.requested = false;
             t.mover.scrollToTop(t.controls, t.page.shooter(), t.stop);
         },
         {1500, 1500, 1500}},
        {"a step down is 0.8 of the height", 1, [](PageMoverTest& t) { t.mover.scrollDown(t.controls, 400); }, {-400}},
        {"restoring 4500 points goes in turns of five notches",
         400,
         [](PageMoverTest& t) { t.mover.restore(t.controls, 4500, false); },
         {5, 5, 1}},
        {"a step down never passes the overlap",
         40,
         [](PageMoverTest& t) { t.mover.scrollDown(t.controls, 410); },
         {-10}},
        {"upwards rounds to the nearest notch",
         600,
         [](PageMoverTest& t) { t.mover.restore(t.controls, 4500, false); },
         {5, 3}},
        {"nothing to restore", 1, [](PageMoverTest& t) { t.mover.restore(t.controls, 0, false); }, {}},
        {"restoring a place not found", 1, [](PageMoverTest& t) { t.mover.restore(t.controls, 800, true); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.syntheticInput().clearWheelTurns();
        mover.pointsPerWheelClick = c.pointsPerClick;
        c.act(*this);
        EXPECT_EQ(clicks(), c.clicks);
        for (const WheelTurn& turn : desktop.syntheticInput().wheelTurns())
            EXPECT_EQ(turn.point, toQtGlobal(mover.rest, desktop.screens()));
    }
    // Chromium drops part of a long run of notches that comes at once: the turns of the way
    // back are apart.
    waits.clear();
    mover.pointsPerWheelClick = 400;
    mover.restore(controls, -4500, false);
    EXPECT_EQ(waits, QList<std::chrono::milliseconds>(2, std::chrono::milliseconds(50)));
    EXPECT_EQ(wheelClicks(-0.5, 40), -1);
    EXPECT_EQ(wheelClicks(0.5, 40), 1);
}

TEST_F(PageMoverTest, wheelLoopNeedsTwoUnchangedRoundsInARow)
{
    page.moveTo(2000); // two rounds of 1500 reach the top; two more see it unmoved
    EXPECT_EQ(std::get<TopOutcome>(mover.scrollToTop(controls, page.shooter(), stop)), TopOutcome::atTop);
    EXPECT_EQ(page.offset, 0);
    EXPECT_EQ(clicks().size(), 4);
    EXPECT_EQ(waits, QList<std::chrono::milliseconds>(4, std::chrono::milliseconds(200)));
    EXPECT_EQ(desktop.syntheticInput().pointerLocation(), toQtGlobal(mover.rest, desktop.screens()));

    // An unchanged round followed by a moving one starts the count again.
    desktop.syntheticInput().clearWheelTurns();
    page.moveTo(2000);
    int round = 0;
    desktop.syntheticInput().onScrollWheel = [&](const WheelTurn&) {
        if (++round == 2)
            page.moveTo(0); // the page ignored the first round, then jumped up
    };
    mover.scrollToTop(controls, page.shooter(), stop);
    EXPECT_EQ(clicks().size(), 4);
}

TEST_F(PageMoverTest, scrollToTopByTheBarAndItsFallbacks)
{
    useBar();
    for (double value : {0.0, 0.00005}) {
        page.moveTo(value * page.scrollable());
        desktop.axTree().script(page.bar, QStringLiteral("AXValue"), AXValue(value));
        page.pictures = 0;
        EXPECT_EQ(std::get<TopOutcome>(mover.scrollToTop(controls, page.shooter(), stop)), TopOutcome::atTop);
        EXPECT_EQ(page.pictures, 0) << value;
    }

    page.moveTo(1200);
    EXPECT_EQ(std::get<TopOutcome>(mover.scrollToTop(controls, page.shooter(), stop)), TopOutcome::atTop);
    EXPECT_EQ(page.offset, 0);
    EXPECT_FALSE(mover.bar.isNull());
    EXPECT_TRUE(clicks().isEmpty());

    // A bar that takes the value but moves nothing is dropped for the wheel.
    page.barScrolls = false;
    page.moveTo(1200);
    waits.clear();
    EXPECT_EQ(std::get<TopOutcome>(mover.scrollToTop(controls, page.shooter(), stop)), TopOutcome::atTop);
    EXPECT_TRUE(mover.bar.isNull());
    EXPECT_EQ(page.offset, 0);
    EXPECT_EQ(waits.first(), std::chrono::milliseconds(250));
}

TEST_F(PageMoverTest, scrollToTopStopsWhenAskedAndPassesPictureFailures)
{
    page.moveTo(3000);
    stop.requested = true;
    EXPECT_EQ(std::get<TopOutcome>(mover.scrollToTop(controls, page.shooter(), stop)), TopOutcome::stopped);
    EXPECT_TRUE(clicks().isEmpty());

    stop.requested = false;
    controls.wait = [](std::chrono::milliseconds) { return false; };
    EXPECT_EQ(std::get<TopOutcome>(mover.scrollToTop(controls, page.shooter(), stop)), TopOutcome::cancelled);

    const RegionShooter failing = [] { return CaptureResult<QImage>(CaptureError::displayUnavailable); };
    const auto failed = mover.scrollToTop(controls, failing, stop);
    ASSERT_NE(failureOf(failed), nullptr);
    EXPECT_EQ(*failureOf(failed), CaptureFailure(CaptureError::displayUnavailable));
}

TEST_F(PageMoverTest, scrollDownSetsTheBarAWholeNumberOfPointsFurther)
{
    useBar(); // 4000 rows in a 500-point area: 3500 points to scroll
    struct Case {
        double value;
        double expected;
    };
    const Case cases[] = {{0, 400.0 / 3500}, {1000.4 / 3500, 1400.0 / 3500}, {3300.0 / 3500, 1}};
    for (const Case& c : cases) {
        desktop.axTree().script(page.bar, QStringLiteral("AXValue"), AXValue(c.value));
        mover.scrollDown(controls, 400);
        EXPECT_DOUBLE_EQ(*page.barValue(), c.expected) << c.value;
    }
    EXPECT_TRUE(clicks().isEmpty());
    mover.scrollArea = AXElement(); // without the content height: the wheel
    mover.scrollDown(controls, 400);
    EXPECT_EQ(clicks(), QList<int>{-400});

    desktop.axTree().script(page.bar, QStringLiteral("AXValue"), AXValue(0.9995));
    EXPECT_TRUE(mover.atEnd(controls));
    desktop.axTree().script(page.bar, QStringLiteral("AXValue"), AXValue(0.998));
    EXPECT_FALSE(mover.atEnd(controls));

    mover.startValue = 0.25;
    mover.restore(controls, 4500, false);
    EXPECT_EQ(*page.barValue(), 0.25);
    EXPECT_EQ(clicks().size(), 1);
}

TEST_F(PageMoverTest, measuresTheNotchAndTurnsItBack)
{
    page.pointsPerClick = 37;
    page.moveTo(1000);
    EXPECT_TRUE(mover.measureWheelClick(controls, page.shooter(), 1.0));
    EXPECT_DOUBLE_EQ(mover.pointsPerWheelClick, 37);
    EXPECT_EQ(page.offset, 1000);

    page.wheelScrolls = false;
    EXPECT_FALSE(mover.measureWheelClick(controls, page.shooter(), 1.0));
    EXPECT_DOUBLE_EQ(mover.pointsPerWheelClick, 37);
}

TEST_F(PageMoverTest, measuresAGlidingPageOnceItHasStopped)
{
    page.pointsPerClick = 37;
    page.glides = true;
    page.moveTo(1000);
    EXPECT_TRUE(mover.measureWheelClick(controls, page.shooter(), 1.0));
    EXPECT_DOUBLE_EQ(mover.pointsPerWheelClick, 37) << "not the part of the way seen first";
}

QImage columns(int width, int height, const QList<int>& plainColumns)
{
    QImage picture = noisePage(width, height, 5);
    for (int x : plainColumns)
        for (int y = 0; y < height; ++y)
            picture.setPixel(x, y, qRgb(240, 240, 240));
    return picture;
}

QList<int> span(int from, int to)
{
    QList<int> list;
    for (int x = from; x < to; ++x)
        list.append(x);
    return list;
}

TEST(BlankColumn, findsTheMiddleOfTheWidestPlainRunInsideTheMargins)
{
    struct Case {
        const char* name;
        QImage picture;
        int margin;
        std::optional<int> x;
    };
    const Case cases[] = {
        {"one run", columns(400, 40, span(200, 240)), 0, 200 + 20},
        {"the widest run wins", columns(400, 40, span(40, 60) + span(200, 240)), 0, 220},
        {"equal runs: the leftmost", columns(400, 40, span(40, 80) + span(200, 240)), 0, 60},
        {"a run inside the margin is ignored", columns(400, 40, span(0, 40)), 48, std::nullopt},
        {"one reduced column is too narrow", columns(400, 40, span(200, 204)), 0, std::nullopt},
        {"no plain column", noisePage(400, 40, 5), 0, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(blankColumn(c.picture, c.margin), c.x) << c.name;
}

TEST(PlaceRest, putsTheRestOnAPlainColumnOrNearTheLeftEdge)
{
    PageMover mover;
    mover.area = QRectF(100, 200, 200, 300);
    mover.placeRest(columns(400, 60, span(200, 240))); // two pixels per point
    EXPECT_EQ(mover.rest, QPointF(100 + 110, 350));
    mover.placeRest(noisePage(400, 60, 5));
    EXPECT_EQ(mover.rest, QPointF(106, 350));
    mover.area = QRectF(100, 200, 16, 300);
    mover.placeRest(noisePage(32, 60, 5));
    EXPECT_EQ(mover.rest, QPointF(104, 350));

    mover.restsOnBar = true;
    mover.rest = QPointF(1, 2);
    mover.placeRest(columns(400, 60, span(200, 240)));
    EXPECT_EQ(mover.rest, QPointF(1, 2));
}

} // namespace
} // namespace quorvel::test
