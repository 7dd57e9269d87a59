#include "review/flight/capture_flight.h"
#include "review/flight/flight_curve.h"
#include "review/flight/flight_landing.h"

#include "support/sim_desktop_test.h"

#include <cmath>
#include <numbers>

namespace quorvel::test {
namespace {

TEST(FlightCurveTest, positionSizeBowAndFade)
{
    const FlightCurve known{0.5, 0.1, 0.78};
    const QRectF from(0, 0, 200, 100);
    const QRectF to(1000, 40, 40, 20); // level with `from`: centres 920 points apart

    // Half-way in time the size has made 1 - 0.44^2.4 of its change, the position 1 - 0.5^2.4.
    const FlightCurve::Frame half = known.frame(0.5, from, to);
    const double q = 1 - std::pow(0.44, 2.4);
    const double p = 1 - std::pow(0.5, 2.4);
    EXPECT_NEAR(q, 0.86, 0.005);
    EXPECT_NEAR(p, 0.81, 0.005);
    EXPECT_NEAR(half.rect.width(), 200 + q * (40 - 200), 1e-9);
    EXPECT_NEAR(half.rect.center().x(), 100 + p * 920, 1e-9);
    // A flight to the right bows towards the top of the screen (y down: upwards is less).
    EXPECT_NEAR(half.rect.center().y(), 50 - 920 * 0.1 * std::sin(std::numbers::pi * p), 1e-9);
    EXPECT_LT(half.rect.center().y(), 50);
    EXPECT_EQ(half.opacity, 1);

    EXPECT_NEAR(known.frame(0.89, from, to).opacity, 0.5, 1e-9);
    EXPECT_NEAR(known.frame(1, from, to).opacity, 0, 1e-9);
    EXPECT_EQ(known.frame(1, from, to).rect, to);
    EXPECT_EQ(known.frame(0, from, to).rect, from);
    EXPECT_EQ(known.frame(1.0 / 1.12, from, to).rect.size(), to.size()) << "the size arrives first";

    const FlightCurve estimate{0.5, 0.1, 2.0};
    EXPECT_EQ(estimate.frame(1, from, to).opacity, 1) << "no fading towards an estimate";

    // Straight down bows to the right, straight up to the left; the bow is d × arc at p = 0.5.
    const QRectF top(0, 0, 10, 10);
    const QRectF bottom(0, 1000, 10, 10);
    const double tAtHalf = 1 - std::pow(0.5, 1 / 2.4);
    EXPECT_NEAR(known.frame(tAtHalf, top, bottom).rect.center().x(), 5 + 100, 1e-6);
    EXPECT_NEAR(known.frame(tAtHalf, bottom, top).rect.center().x(), 5 - 100, 1e-6);

    // Nowhere to go: it stays and only fades.
    const FlightCurve fadeOut{0.2, 0, 0.78};
    EXPECT_EQ(fadeOut.frame(0.9, to, to).rect, to);
    EXPECT_LT(fadeOut.frame(0.9, to, to).opacity, 1);
}

TEST(FlightLandingTest, caretThenBoxThenWindow)
{
    const QSizeF size(80, 40);
    const QRectF window(100, 100, 800, 800);
    const QRectF box(200, 700, 300, 60);
    struct Case {
        const char* name;
        std::optional<QRectF> window;
        std::optional<QRectF> box;
        std::optional<QRectF> caret;
        std::optional<FlightLanding> landing;
    };
    const QList<Case> cases{
        {"a plain insertion point", window, box, QRectF(300, 710, 0, 20), FlightLanding{{300, 700, 80, 40}, true}},
        {"a caret of no height is none", window, box, QRectF(300, 710, 2, 0), FlightLanding{{214, 710, 80, 40}, true}},
        {"a wide box: 14 points in", std::nullopt, box, std::nullopt, FlightLanding{{214, 710, 80, 40}, true}},
        {"a narrow box: in its middle", std::nullopt, QRectF(200, 700, 60, 60), std::nullopt,
         FlightLanding{{190, 710, 80, 40}, true}},
        {"a box too small is none", window, QRectF(200, 700, 20, 60), std::nullopt,
         FlightLanding{{460, 760, 80, 40}, false}},
        {"a high window: 120 points up", window, std::nullopt, std::nullopt,
         FlightLanding{{460, 900 - 120 - 20, 80, 40}, false}},
        {"a low window: 0.18 of its height", QRectF(100, 100, 800, 500), std::nullopt, std::nullopt,
         FlightLanding{{460, 600 - 90 - 20, 80, 40}, false}},
        {"nothing: no flight", std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flightLanding(c.window, c.box, c.caret, size), c.landing);
    }

    EXPECT_EQ(boxInWindow(box, window), box);
    EXPECT_EQ(boxInWindow(QRectF(1000, 700, 300, 60), window), std::nullopt) << "its centre lies outside";
    EXPECT_EQ(boxInWindow(box, std::nullopt), box);
}

TEST(FlightLandingTest, snapshotSizes)
{
    EXPECT_EQ(flightSnapshotSize(QRectF(0, 0, 1000, 500)), QSizeF(96, 48));
    EXPECT_EQ(flightSnapshotSize(QRectF(0, 0, 100, 20)), QSizeF(56, 24));
    EXPECT_EQ(flightSnapshotSize(QRectF(0, 0, 300, 1)), QSizeF(56, 24));
    EXPECT_EQ(flightSnapshotSize(QRectF(0, 0, 400, 300)), QSizeF(72, 54));
    EXPECT_EQ(flightSnapshotSize(QRectF(0, 0, 1, 300)), QSizeF(56, 56 * 300)) << "a line one point wide";
    EXPECT_EQ(retargetedSize(QSizeF(200, 100)), QSizeF(96, 48));
    EXPECT_EQ(retargetedSize(QSizeF(60, 10)), QSizeF(60, 24));
}

// A surface that keeps what it was asked to show.
class RecordedSurface final : public FlightSurface {
public:
    struct Log {
        int shown = 0;
        int closed = 0;
        QList<FlightCurve::Frame> frames;
    };
    explicit RecordedSurface(std::shared_ptr<Log> log)
        : log(std::move(log))
    {
    }
    void show(const QRectF&, const QImage&) override { ++log->shown; }
    void draw(const FlightCurve::Frame& frame) override { log->frames.append(frame); }
    void close() override { ++log->closed; }

private:
    std::shared_ptr<Log> log;
};

class CaptureFlightTest : public SimDesktopTest {
protected:
    std::shared_ptr<RecordedSurface::Log> log = std::make_shared<RecordedSurface::Log>();
    QRectF screens{0, 0, 2000, 1200};
    CaptureFlight flight{desktop.scheduler(), [this] { return std::make_unique<RecordedSurface>(log); },
                         [this] { return screens; }};
    QImage picture{QSize(90, 60), QImage::Format_ARGB32};
    const QRectF area{100, 100, 600, 400};
    const QRectF window{800, 200, 1000, 800};
    const QSizeF landing{96, 64};

    void flyToWindow() { flight.flyToTarget(window, std::nullopt, std::nullopt, picture, landing, area); }
};

TEST_F(CaptureFlightTest, aKnownTargetLandsFadesAndEnds)
{
    flight.flyToTarget(window, QRectF(900, 900, 600, 50), std::nullopt, picture, landing, area);
    ASSERT_TRUE(flight.isFlying());
    EXPECT_TRUE(flight.knowsTarget());
    EXPECT_EQ(log->shown, 1);
    advance(500ms);
    const auto last = log->frames.last();
    EXPECT_EQ(last.rect, QRectF(914, 893, 96, 64)) << "relative to the screens, 14 points into the box";
    EXPECT_NEAR(last.opacity, 0, 1e-9);
    EXPECT_TRUE(flight.isFlying());
    advance(50ms);
    EXPECT_FALSE(flight.isFlying());
    EXPECT_EQ(log->closed, 1);
}

TEST_F(CaptureFlightTest, anEstimateWaitsForTheBoxOrItsTimeOut)
{
    // The box comes while the snapshot waits: it flies on, 0.3 s, and ends 0.35 s later.
    flyToWindow();
    EXPECT_FALSE(flight.knowsTarget());
    advance(800ms);
    EXPECT_TRUE(flight.isFlying());
    EXPECT_EQ(log->frames.last().opacity, 1);
    flight.noteMessageBox(QRectF(900, 900, 600, 50));
    EXPECT_TRUE(flight.knowsTarget());
    flight.noteMessageBox(QRectF(100, 100, 600, 50)); // a second report is ignored
    advance(300ms);
    EXPECT_EQ(log->frames.last().rect, QRectF(914, 893, 96, 64));
    advance(50ms);
    EXPECT_FALSE(flight.isFlying());
    advance(5s);
    EXPECT_EQ(log->closed, 1);

    // No box, or one too small: it fades where it waits, 1.9 s after the start, and ends
    // 0.25 s later.
    flyToWindow();
    flight.noteMessageBox(QRectF(900, 900, 20, 50));
    advance(1899ms);
    EXPECT_TRUE(flight.isFlying());
    const QRectF waiting = flight.currentFrame()->rect;
    EXPECT_EQ(flight.currentFrame()->opacity, 1);
    advance(1ms);
    advance(200ms);
    EXPECT_EQ(flight.currentFrame()->rect, waiting) << "it does not move";
    EXPECT_NEAR(flight.currentFrame()->opacity, 0, 1e-9);
    advance(50ms);
    EXPECT_FALSE(flight.isFlying());
    EXPECT_EQ(log->closed, 2);
}

TEST_F(CaptureFlightTest, aBoxWithoutAFlightWaitsForTheNextOne)
{
    flight.noteMessageBox(QRectF(900, 900, 600, 50));
    EXPECT_EQ(flight.pendingBox(), QRectF(900, 900, 600, 50));
    flyToWindow(); // the window alone would be an estimate
    EXPECT_TRUE(flight.knowsTarget());
    EXPECT_FALSE(flight.pendingBox()) << "taken by the flight";
    advance(1s);

    flight.noteMessageBox(QRectF(900, 900, 600, 50));
    flight.forgetPendingBox();
    flyToWindow();
    EXPECT_FALSE(flight.knowsTarget());
}

TEST_F(CaptureFlightTest, aNewFlightEndsTheWaitingOneAndNothingFliesWithoutAPlace)
{
    flyToWindow();
    flight.flyToTarget(std::nullopt, std::nullopt, std::nullopt, picture, landing, area);
    EXPECT_TRUE(flight.isFlying()) << "a send with no landing place leaves the waiting flight alone";
    flyToWindow();
    EXPECT_EQ(log->shown, 2);
    EXPECT_EQ(log->closed, 1);

    advance(5s);
    flight.flyToTarget(window, std::nullopt, std::nullopt, picture, landing, QRectF(0, 0, 8, 400));
    EXPECT_FALSE(flight.isFlying()) << "an area of 8 points or less";
    screens = QRectF();
    flyToWindow();
    EXPECT_FALSE(flight.isFlying()) << "no usable screen";
}

} // namespace
} // namespace quorvel::test
