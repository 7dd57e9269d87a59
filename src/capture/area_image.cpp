#include "capture/area_image.h"

#include "capture/capture_context.h"
#include "capture/capture_geometry.h"
#include "capture/png_encoding.h"
#include "capture/screen_freeze.h"
#include "capture/shareable_content.h"
#include "model/timing_trace.h"
#include "platform/main_queue.h"
#include "platform/scheduler.h"

#include <QPromise>

namespace quorvel {

namespace {

constexpr auto practiceSettle = std::chrono::milliseconds(150);

// Waits on this thread for a delay that the scheduler counts on the main thread.
void waitOnScheduler(Scheduler& scheduler, Scheduler::Duration delay)
{
    QPromise<void> promise;
    QFuture<void> elapsed = promise.future();
    promise.start();
    performOnMainRunLoop([&scheduler, delay, done = std::make_shared<QPromise<void>>(std::move(promise))] {
        scheduler.after(delay, [done] { done->finish(); });
    });
    elapsed.waitForFinished();
}

CaptureResult<Payload> encodedPayload(const QImage& picture, const CaptureContext& context)
{
    const std::optional<QByteArray> png = encodePNG(picture);
    if (!png)
        return CaptureError::encodingFailed;
    if (context.timing)
        context.timing->markPngEncoded();
    return Payload(Payload::Image{*png, QSizeF(picture.size()), std::nullopt});
}

} // namespace

CaptureResult<Payload> captureAreaImage(const QRectF& area, const ScreenInfo& screen, ImageQuality quality,
                                        const CaptureContext& context, ScreenFreeze& freeze)
{
    freeze.pendingTask().waitForFinished();
    if (context.timing)
        context.timing->markScreenPictureReady();
    const std::optional<qreal> limit =
        quality == ImageQuality::balanced ? std::optional(balancedLongestSide) : std::nullopt;

    if (freeze.hasImages()) {
        const std::optional<QImage> crop = freeze.croppedImage(screen, limit, area);
        if (crop) {
            CaptureResult<Payload> payload = encodedPayload(*crop, context);
            freeze.discard();
            return payload;
        }
        freeze.discard();
    }

    if (context.isPractising())
        waitOnScheduler(context.scheduler, practiceSettle);
    CaptureResult<ShareableContent> content = context.shareableContent.read();
    if (const CaptureFailure* failure = failureOf(content))
        return *failure;
    const CaptureResult<DisplayFilter> filter = displayFilter(screen, std::get<ShareableContent>(content), context);
    if (const CaptureFailure* failure = failureOf(filter))
        return *failure;
    const DisplayFilter& display = std::get<DisplayFilter>(filter);
    const ScreenCaptureResult<QImage> picture = context.screenCapture.capture(
        DisplayShot{display.displayID, display.excludedWindowIDs, capturePixelSize(area.size(), screen.scale, limit),
                    topLeftRectIn(area, screen.frame)});
    if (const auto* error = std::get_if<ScreenCaptureError>(&picture))
        return *error;
    return encodedPayload(std::get<QImage>(picture), context);
}

} // namespace quorvel
