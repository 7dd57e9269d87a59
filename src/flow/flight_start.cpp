// The start of a capture's flight towards the agent while the delivery runs, and the
// message box the delivery finds, passed on to the flight.

#include "capture/image_thumbnail.h"
#include "delivery/ax_readers.h"
#include "delivery/box_focusing.h"
#include "delivery/message_box_search.h"
#include "flow/flow.h"
#include "model/agents/running_apps.h"
#include "platform/background_queue.h"
#include "platform/main_queue.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "review/flight/capture_flight.h"
#include "review/flight/flight_landing.h"

namespace quorvel {

namespace {

// The flying snapshot is never made from the full picture.
constexpr int thumbnailMaxPixels = 900;
constexpr std::chrono::milliseconds targetReadLimit(150);

} // namespace

FlightTarget readFlightTarget(Accessibility& accessibility, const InputFinder::RememberedBoxes& remembered,
                              qint32 processIdentifier, bool wantCaret)
{
    FlightTarget target;
    const AXElement application = accessibility.applicationElement(processIdentifier);
    Accessibility::setMessagingTimeout(application, targetReadLimit);
    if (const auto window = axElementAttribute(accessibility, application, QStringLiteral("AXFocusedWindow")))
        target.window = axFrame(accessibility, *window);
    target.box =
        boxInWindow(InputFinder::rememberedBoxFrame(accessibility, remembered, processIdentifier), target.window);
    if (wantCaret)
        target.caret = InputFinder::caretRect(accessibility, processIdentifier);
    return target;
}

void Flow::playFlight(const QByteArray& png, const std::optional<RunningApplication>& app, bool terminal,
                      const QRectF& area)
{
    CaptureFlight* flight = flightLinks.flight;
    if (!flight || !app || (flightLinks.reduceMotion && flightLinks.reduceMotion()) || !flightLinks.readTarget)
        return;
    const QImage thumbnail = makeThumbnail(png, thumbnailMaxPixels);
    if (thumbnail.isNull())
        return;
    flight->forgetPendingBox();
    const QSizeF landing = flightSnapshotSize(area);
    const QRectF start = toQtGlobal(area, services.platform.screens());
    const qint32 pid = runningAppPID(*app, services.platform.windowList());
    const QPointer<CaptureFlight> flightRef(flight);
    // The agent's windows are read off the main thread; a flight gone meanwhile drops them.
    runInBackground(QualityOfService::userInitiated,
                    [read = flightLinks.readTarget, pid, terminal, flightRef, thumbnail, landing, start] {
                        const FlightTarget target = read(pid, terminal);
                        performOnMainRunLoop([flightRef, target, thumbnail, landing, start] {
                            if (flightRef)
                                flightRef->flyToTarget(target.window, boxInWindow(target.box, target.window),
                                                       target.caret, thumbnail, landing, start);
                        });
                    });
}

void Flow::passBoxToFlight(const QRectF& frame)
{
    performOnMainRunLoop(this, [this, frame] {
        if (flightLinks.flight)
            flightLinks.flight->noteMessageBox(frame);
    });
}

} // namespace quorvel
