#include "review/flight/capture_flight.h"

#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

constexpr double knownFade = 0.78;
constexpr double noFade = 2.0;

Scheduler::Duration seconds(double value)
{
    return std::chrono::round<Scheduler::Duration>(std::chrono::duration<double>(value));
}

} // namespace

struct CaptureFlight::Flight {
    std::unique_ptr<FlightSurface> surface;
    QRectF area;
    bool known = false;
    bool finished = false;
    // The leg in the air, relative to the area.
    QRectF from;
    QRectF to;
    FlightCurve curve{0, 0, noFade};
    Scheduler::Duration start{};
    ScopedTimer frameTimer;
    ScopedTimer timeout;
    ScopedTimer ending;
};

CaptureFlight::CaptureFlight(Scheduler& scheduler, SurfaceMaker makeSurface, std::function<QRectF()> screensFrame,
                             QObject* parent)
    : QObject(parent)
    , scheduler(scheduler)
    , makeSurface(std::move(makeSurface))
    , screensFrame(std::move(screensFrame))
{
}

CaptureFlight::~CaptureFlight()
{
    if (current)
        end(current);
}

bool CaptureFlight::isFlying() const
{
    return current && !current->finished;
}

bool CaptureFlight::knowsTarget() const
{
    return isFlying() && current->known;
}

std::optional<FlightCurve::Frame> CaptureFlight::currentFrame() const
{
    if (!isFlying())
        return std::nullopt;
    FlightCurve::Frame frame = frameNow(*current);
    frame.rect.translate(current->area.topLeft());
    return frame;
}

FlightCurve::Frame CaptureFlight::frameNow(const Flight& flight) const
{
    const double elapsed = std::chrono::duration<double>(scheduler.now() - flight.start).count();
    const double t = flight.curve.duration > 0 ? std::min(elapsed / flight.curve.duration, 1.0) : 1.0;
    return flight.curve.frame(t, flight.from, flight.to);
}

void CaptureFlight::flyToTarget(const std::optional<QRectF>& window, const std::optional<QRectF>& box,
                                const std::optional<QRectF>& caret, const QImage& picture, QSizeF landing,
                                const QRectF& area)
{
    const std::optional<QRectF> noted = std::exchange(pending, std::nullopt);
    const std::optional<FlightLanding> target = flightLanding(window, noted ? noted : box, caret, landing);
    if (!target)
        return;
    fly(picture, target->known, area, target->rect);
}

void CaptureFlight::fly(const QImage& picture, bool known, const QRectF& from, const QRectF& to)
{
    if (!(from.width() > 8 && from.height() > 8))
        return;
    if (current)
        end(current);
    const QRectF screens = screensFrame ? screensFrame() : QRectF();
    if (screens.isEmpty())
        return;
    auto flight = std::make_shared<Flight>();
    flight->surface = makeSurface ? makeSurface() : nullptr;
    if (!flight->surface)
        return;
    flight->area = screens;
    flight->known = known;
    current = flight;
    flight->surface->show(screens, picture);
    animate(flight, known, from, to, 0.5, 0.1);
    if (!known) {
        const std::weak_ptr<Flight> weak = flight;
        flight->timeout.start(scheduler, waitLimit, [this, weak] { timeOut(weak); });
    }
}

void CaptureFlight::animate(const std::shared_ptr<Flight>& flight, bool known, const QRectF& from, const QRectF& to,
                            double duration, double arc)
{
    flight->curve = FlightCurve{duration, arc, known ? knownFade : noFade};
    flight->from = from.translated(-flight->area.topLeft());
    flight->to = to.translated(-flight->area.topLeft());
    flight->start = scheduler.now();
    tick(flight);
    if (known)
        endAfter(flight, seconds(duration + 0.05));
}

void CaptureFlight::tick(const std::weak_ptr<Flight>& weak)
{
    const auto flight = weak.lock();
    if (!flight || flight->finished)
        return;
    flight->surface->draw(frameNow(*flight));
    // Frames are drawn until the leg has run, the last one at its very end; a waiting
    // snapshot then stays where it is.
    const Scheduler::Duration left = flight->start + seconds(flight->curve.duration) - scheduler.now();
    if (left > Scheduler::Duration::zero())
        flight->frameTimer.start(scheduler, std::min<Scheduler::Duration>(frameInterval, left),
                                 [this, weak] { tick(weak); });
}

void CaptureFlight::noteMessageBox(const QRectF& rect)
{
    if (!isFlying()) {
        pending = rect;
        return;
    }
    if (current->known)
        return;
    const FlightCurve::Frame now = *currentFrame();
    QSizeF size = retargetedSize(now.rect.size());
    const std::optional<QRectF> inBox = landingInBox(rect, size);
    if (!inBox)
        return; // too small to be the box: the flight keeps waiting for its time-out
    const std::shared_ptr<Flight> flight = current;
    flight->known = true;
    flight->timeout.cancel();
    animate(flight, true, now.rect, *inBox, 0.3, 0.05);
}

void CaptureFlight::timeOut(const std::weak_ptr<Flight>& weak)
{
    const auto flight = weak.lock();
    if (!flight || flight->finished)
        return;
    // Fades out where it waits.
    FlightCurve::Frame now = frameNow(*flight);
    now.rect.translate(flight->area.topLeft());
    animate(flight, true, now.rect, now.rect, 0.2, 0);
}

void CaptureFlight::endAfter(const std::shared_ptr<Flight>& flight, Scheduler::Duration delay)
{
    const std::weak_ptr<Flight> weak = flight;
    flight->ending.start(scheduler, delay, [this, weak] {
        if (const auto ended = weak.lock())
            end(ended);
    });
}

void CaptureFlight::end(std::shared_ptr<Flight> flight)
{
    if (flight->finished)
        return;
    flight->finished = true;
    flight->timeout.cancel();
    flight->frameTimer.cancel();
    flight->ending.cancel();
    flight->surface->close();
    if (current == flight)
        current.reset();
}

} // namespace quorvel
