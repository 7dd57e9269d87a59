#include "flow/full_screen_starter.h"

#include "capture/area_image.h"
#include "capture/main_thread.h"
#include "flow/capture_covering.h"
#include "flow/flow.h"
#include "flow/screenshot_starter.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "model/settings/preferences.h"
#include "platform/background_queue.h"
#include "platform/platform.h"

#include <QtConcurrent/QtConcurrentRun>

namespace quorvel {

FullScreenStarter::FullScreenStarter(FullScreenServices services, QObject* parent)
    : QObject(parent)
    , services(services)
    , flow(&services.flow)
{
}

void FullScreenStarter::connectTo(Starters& starters)
{
    starters.captureFullScreen = [self = QPointer<FullScreenStarter>(this)] {
        if (self)
            self->captureFullScreen();
    };
}

std::optional<ScreenInfo> FullScreenStarter::screenUnderPointer(const QList<ScreenInfo>& screens, QPointF pointer)
{
    const auto holdsPointer = [pointer](const ScreenInfo& screen) {
        const QRectF& frame = screen.frame;
        return pointer.x() >= frame.left() && pointer.x() < frame.right() && pointer.y() >= frame.top() &&
            pointer.y() < frame.bottom();
    };
    const auto found = std::find_if(screens.begin(), screens.end(), holdsPointer);
    if (found != screens.end())
        return *found;
    if (screens.isEmpty())
        return std::nullopt;
    return screens.first();
}

void FullScreenStarter::captureFullScreen()
{
    if (!flow)
        return;
    if (!flow->screenRecordingAllowed())
        return flow->captureCameToNothing();
    const Platform& platform = services.platform;
    const std::optional<RunningApplication> source = frontmostOtherApp(platform.workspace());
    const Screens& screens = platform.screens();
    const std::optional<ScreenInfo> screen = screenUnderPointer(screens.screens(), screens.mouseLocation());
    if (!screen)
        return flow->captureCameToNothing();

    const QString name = ScreenshotStarter::pictureName(std::nullopt, platform.scheduler().currentDateTime());
    const ImageQuality quality = services.preferences.imageQuality();
    const CaptureContext& context = services.capture;
    ScreenFreeze& freeze = services.freeze;
    whenDone(QtConcurrent::run(&backgroundPool(),
                               [screen = *screen, quality, &context, &freeze] {
                                   return captureAreaImage(screen.frame, screen, quality, context, freeze);
                               }),
             this, [this, source, name](CaptureResult<Payload> result) { captured(source, name, std::move(result)); });
}

void FullScreenStarter::captured(const std::optional<RunningApplication>& source, const QString& name,
                                 CaptureResult<Payload> result)
{
    if (!flow)
        return;
    if (const CaptureFailure* failure = failureOf(result))
        return flow->showCaptureFailed(*failure);
    Payload payload = std::get<Payload>(std::move(result));
    ScreenshotStarter::nameImage(payload, name);
    coverCapture({services.redactor, services.platform, services.preferences}, this, flow, payload,
                 [this, source](const Payload& covered) { flow->deliver(covered, source); });
}

} // namespace quorvel
