#include "chat_flow_fixture.h"

#include "capture/png_encoding.h"
#include "platform/background_queue.h"
#include "review/flight/capture_flight.h"

#include <QThreadPool>

namespace quorvel::test {
namespace {

// What the flight was asked to show.
struct FlightLog {
    int shown = 0;
    int closed = 0;
    QList<FlightCurve::Frame> frames;
};

class LoggedSurface final : public FlightSurface {
public:
    explicit LoggedSurface(FlightLog& log)
        : log(log)
    {
    }
    void show(const QRectF&, const QImage&) override { ++log.shown; }
    void draw(const FlightCurve::Frame& frame) override { log.frames.append(frame); }
    void close() override { ++log.closed; }

private:
    FlightLog& log;
};

Payload aPicture()
{
    QImage picture(QSize(1200, 800), QImage::Format_ARGB32);
    picture.fill(QColor(200, 80, 40));
    return Payload::Image{*encodePNG(picture), QSizeF(1200, 800), QStringLiteral("shot")};
}

class FlightStartTest : public ChatFlowTest {
protected:
    FlightStartTest()
    {
        flow.setFlightConnections({&flight, [this] { return reducedMotion; },
                                   [this](qint32 pid, bool wantCaret) {
                                       return readFlightTarget(desktop.accessibility(), remembered, pid, wantCaret);
                                   }});
    }

    // Lets the background read of the agent's windows come back.
    static void finishReads()
    {
        for (int turn = 0; turn < 3; ++turn) {
            backgroundPool().waitForDone();
            QCoreApplication::processEvents();
        }
    }

    FlightLog log;
    CaptureFlight flight{desktop.scheduler(), [this] { return std::make_unique<LoggedSurface>(log); },
                         [] { return QRectF(0, 0, 1920, 1080); }};
    bool reducedMotion = false;
};

TEST_F(FlightStartTest, aFreshCaptureFliesToTheBoxTheDeliveryFinds)
{
    flow.routing().flight = SendRouting::Flight{QRectF(100, 300, 500, 250), desktop.time().now()};
    flow.handOff(aPicture(), chatTarget(), std::nullopt, false);
    EXPECT_FALSE(flow.routing().flight);
    finishReads();
    ASSERT_TRUE(flight.isFlying());
    for (int ms = 0; ms < 3000 && flight.isFlying(); ++ms) {
        advance(1ms);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(flight.isFlying());
    ASSERT_FALSE(log.frames.isEmpty());
    // Steered to the box while still large, it lands at most 96 points wide, in its shape,
    // 14 points into the box.
    const QSizeF landed = log.frames.last().rect.size();
    EXPECT_LE(landed.width(), 96);
    EXPECT_GE(landed.width(), 90) << "never smaller than the snapshot of a 500-point area";
    EXPECT_DOUBLE_EQ(landed.height(), landed.width() / 2);
    EXPECT_EQ(log.frames.last().rect.left(), 100 + 14);
    EXPECT_NEAR(log.frames.last().rect.center().y(), 690, 0.5);
}

TEST_F(FlightStartTest, noFlightForLessMotionAnOldCaptureOrAnAgentThatIsNotRunning)
{
    // With less motion asked for, the box the delivery finds is kept for later only.
    reducedMotion = true;
    flow.playFlight(std::get<Payload::Image>(aPicture().value()).png, chat, false, QRectF(0, 0, 400, 300));
    finishReads();
    EXPECT_FALSE(flight.isFlying());
    flow.passBoxToFlight(QRectF(100, 640, 800, 100));
    EXPECT_FALSE(flight.pendingBox()) << "passed on a later turn";
    QCoreApplication::processEvents();
    EXPECT_EQ(flight.pendingBox(), QRectF(100, 640, 800, 100));
    reducedMotion = false;

    flow.playFlight(std::get<Payload::Image>(aPicture().value()).png, std::nullopt, false, QRectF(0, 0, 400, 300));
    finishReads();
    EXPECT_FALSE(flight.isFlying()) << "no running application of the target";

    flow.routing().flight = SendRouting::Flight{QRectF(100, 300, 500, 250), desktop.time().now()};
    advance(301s);
    flow.handOff(aPicture(), chatTarget(), std::nullopt, false);
    finishReads();
    EXPECT_FALSE(flight.isFlying()) << "the capture is too old for its place to mean anything";
    EXPECT_EQ(log.shown, 0);
}

} // namespace
} // namespace quorvel::test
