#include "capture/region_shooter.h"

#include "capture/capture_context.h"
#include "capture/capture_geometry.h"
#include "capture/main_thread.h"
#include "capture/shareable_content.h"

#include <cmath>

namespace quorvel {

namespace {

// How far the desktop's frame of a window may stray from the page's and still be it.
constexpr qreal frameTolerance = 2.0;

CaptureResult<QImage> pictureOf(const ScreenCaptureResult<QImage>& taken)
{
    if (const auto* error = std::get_if<ScreenCaptureError>(&taken))
        return *error;
    return std::get<QImage>(taken);
}

// Our own windows as each picture is taken: a panel that opens while a whole page is taken
// stays out of the later pictures too.
QList<quint32> ownWindowsNow(const CaptureContext& context)
{
    if (context.isPractising())
        return {};
    const QSet<quint32> own = readOnMainThread(context.notCapturedWindowIDs);
    return QList<quint32>(own.begin(), own.end());
}

CaptureResult<RegionShooter> displayShooter(const ScreenInfo& screen, const QRectF& region,
                                            const CaptureContext& context)
{
    CaptureResult<ShareableContent> content = context.shareableContent.read();
    if (const CaptureFailure* failure = failureOf(content))
        return *failure;
    const CaptureResult<DisplayFilter> filter = displayFilter(screen, std::get<ShareableContent>(content), context);
    if (const CaptureFailure* failure = failureOf(filter))
        return *failure;
    const DisplayFilter& display = std::get<DisplayFilter>(filter);
    DisplayShot shot{
        display.displayID, {}, capturePixelSize(region.size(), screen.scale), topLeftRectIn(region, screen.frame)};
    const ScreenCapture* capture = &context.screenCapture;
    return RegionShooter([capture, shot, &context]() mutable {
        shot.excludedWindowIDs = ownWindowsNow(context);
        return pictureOf(capture->capture(shot));
    });
}

std::optional<ShareableWindow> windowWithFrame(const ShareableContent& content, qint32 processID, const QRectF& frame,
                                               const CaptureContext& context)
{
    const QList<ScreenInfo> screens = readOnMainThread([&] { return context.screens.screens(); });
    // The desktop gives window frames with y down from the top of the main screen.
    const qreal mainTop = screens.isEmpty() ? 0 : screens.first().frame.bottom();
    const qreal top = mainTop - frame.bottom();
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) < frameTolerance; };
    for (const ShareableWindow& window : content.windows)
        if (window.owningProcessID == processID && window.windowLayer == 0 && near(window.frame.x(), frame.x()) &&
            near(window.frame.y(), top) && near(window.frame.width(), frame.width()) &&
            near(window.frame.height(), frame.height()))
            return window;
    return std::nullopt;
}

} // namespace

std::optional<ShareableWindow> findCaptureWindow(qint32 processID, const QRectF& frame, const CaptureContext& context)
{
    CaptureResult<ShareableContent> content = context.shareableContent.read();
    if (failureOf(content))
        return std::nullopt;
    return windowWithFrame(std::get<ShareableContent>(content), processID, frame, context);
}

CaptureResult<RegionShooter> makeRegionShooter(const ScreenInfo& screen, const std::optional<PageWindow>& window,
                                               const QRectF& region, const CaptureContext& context)
{
    if (window) {
        CaptureResult<ShareableContent> content = context.shareableContent.read();
        if (const auto* shareable = std::get_if<ShareableContent>(&content))
            if (const std::optional<ShareableWindow> found =
                    windowWithFrame(*shareable, window->processID, window->frame, context)) {
                WindowShot shot{found->windowID,
                                capturePixelSize(region.size(), screen.scale),
                                topLeftRectIn(region, window->frame),
                                {}};
                const ScreenCapture* capture = &context.screenCapture;
                return RegionShooter([capture, shot, &context]() mutable {
                    shot.excludedWindowIDs = ownWindowsNow(context);
                    return pictureOf(capture->capture(shot));
                });
            }
    }
    return displayShooter(screen, region, context);
}

CaptureResult<QImage> regionSnapshot(const QRectF& rect, const CaptureContext& context)
{
    const QList<ScreenInfo> screens = readOnMainThread([&] { return context.screens.screens(); });
    if (screens.isEmpty())
        return CaptureError::displayUnavailable;
    ScreenInfo screen = screens.first();
    for (const ScreenInfo& each : screens)
        if (each.frame.contains(rect.center())) {
            screen = each;
            break;
        }
    const CaptureResult<RegionShooter> shooter = displayShooter(screen, rect.intersected(screen.frame), context);
    if (const CaptureFailure* failure = failureOf(shooter))
        return *failure;
    return std::get<RegionShooter>(shooter)();
}

} // namespace quorvel
