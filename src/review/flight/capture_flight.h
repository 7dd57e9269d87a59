#pragma once

#include "platform/scheduler.h"
#include "review/flight/flight_curve.h"
#include "review/flight/flight_landing.h"

#include <QImage>
#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// Where a flight is shown: one click-through window over every screen that never takes
// the focus. Frames are relative to the area it was shown over.
class FlightSurface {
public:
    virtual ~FlightSurface() = default;
    virtual void show(const QRectF& area, const QImage& picture) = 0;
    virtual void draw(const FlightCurve::Frame& frame) = 0;
    virtual void close() = 0;
};

// The flight of a small snapshot of a capture from where it was taken to the agent's
// message box, shrinking and fading as it lands. When only the agent's window is known it
// waits at an estimate until the delivery reports the box or 1.9 s have passed. At most
// one flight at a time; a new one ends the current one first. Rectangles are in screen
// coordinates with y down. Main thread only.
class CaptureFlight : public QObject {
    Q_OBJECT
public:
    using SurfaceMaker = std::function<std::unique_ptr<FlightSurface>()>;

    static constexpr auto frameInterval = std::chrono::milliseconds(16);
    static constexpr auto waitLimit = std::chrono::milliseconds(1900);

    // `screensFrame`: the union of every screen; none (or an empty one) when the desktop
    // gives no usable geometry, and then nothing flies.
    CaptureFlight(Scheduler& scheduler, SurfaceMaker makeSurface, std::function<QRectF()> screensFrame,
                  QObject* parent = nullptr);
    ~CaptureFlight() override;

    // Decides where the snapshot lands (a box noted before the flight wins over the
    // remembered one) and starts the flight; nothing flies without a landing place or
    // from an area of 8 points or less.
    void flyToTarget(const std::optional<QRectF>& window, const std::optional<QRectF>& box,
                     const std::optional<QRectF>& caret, const QImage& picture, QSizeF landing, const QRectF& area);
    // The delivery found the message box: steers a waiting flight to it, or keeps it for
    // the next flight when none is in the air.
    void noteMessageBox(const QRectF& rect);
    // Forgets a box noted for the next flight; done before each flight is asked for.
    void forgetPendingBox() { pending.reset(); }
    const std::optional<QRectF>& pendingBox() const { return pending; }

    bool isFlying() const;
    // Whether the flight in the air knows its landing place.
    bool knowsTarget() const;
    // Where the snapshot is now, with its opacity.
    std::optional<FlightCurve::Frame> currentFrame() const;

private:
    struct Flight;
    void fly(const QImage& picture, bool known, const QRectF& from, const QRectF& to);
    void animate(const std::shared_ptr<Flight>& flight, bool known, const QRectF& from, const QRectF& to,
                 double duration, double arc);
    void tick(const std::weak_ptr<Flight>& flight);
    void timeOut(const std::weak_ptr<Flight>& flight);
    void endAfter(const std::shared_ptr<Flight>& flight, Scheduler::Duration delay);
    void end(std::shared_ptr<Flight> flight);
    FlightCurve::Frame frameNow(const Flight& flight) const;

    Scheduler& scheduler;
    SurfaceMaker makeSurface;
    std::function<QRectF()> screensFrame;
    std::shared_ptr<Flight> current;
    std::optional<QRectF> pending;
};

} // namespace quorvel
