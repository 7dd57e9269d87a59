#include "capture/window_screenshot.h"

#include "capture/capture_context.h"
#include "capture/capture_geometry.h"
#include "capture/main_thread.h"
#include "capture/png_encoding.h"
#include "capture/shareable_content.h"
#include "model/timing_trace.h"
#include "platform/accessibility.h"
#include "platform/workspace.h"

namespace quorvel {

namespace {

// Where the screens tell nothing about a window, pictures are taken at double density.
constexpr qreal unknownScreenScale = 2.0;

} // namespace

QSize windowShotSize(const QRectF& frame, const QList<ScreenInfo>& screens, ImageQuality quality)
{
    qreal scale = unknownScreenScale;
    // Compared as the two report them, each in its own convention.
    for (const ScreenInfo& screen : screens)
        if (screen.frame.intersects(frame)) {
            scale = screen.scale;
            break;
        }
    const std::optional<qreal> cap =
        quality == ImageQuality::balanced ? std::optional(balancedLongestSide) : std::nullopt;
    return capturePixelSize(frame.size(), scale, cap);
}

CaptureResult<Payload> findShareableWindow(quint32 windowNumber, ImageQuality quality, const CaptureContext& context)
{
    CaptureResult<ShareableContent> content = context.shareableContent.read();
    if (const CaptureFailure* failure = failureOf(content))
        return *failure;
    const QList<ShareableWindow>& windows = std::get<ShareableContent>(content).windows;
    const auto window = std::find_if(windows.cbegin(), windows.cend(),
                                     [&](const ShareableWindow& each) { return each.windowID == windowNumber; });
    if (window == windows.cend())
        return CaptureError::noWindow;

    const QList<ScreenInfo> screens = readOnMainThread([&] { return context.screens.screens(); });
    const QSize size = windowShotSize(window->frame, screens, quality);
    const ScreenCaptureResult<QImage> picture = context.screenCapture.capture(
        WindowShot{windowNumber, size, std::nullopt, ownWindowsLeftOut(std::get<ShareableContent>(content), context)});
    if (const auto* error = std::get_if<ScreenCaptureError>(&picture))
        return *error;
    const QImage& image = std::get<QImage>(picture);
    const std::optional<QByteArray> png = encodePNG(image);
    if (!png)
        return CaptureError::encodingFailed;
    if (context.timing)
        context.timing->markPngEncoded();
    return Payload(Payload::Image{*png, QSizeF(image.size()), std::nullopt});
}

bool isUsableWindow(const WindowInfo& window, qint32 processID)
{
    if (!window.ownerPid || *window.ownerPid != processID)
        return false;
    if (window.alpha && *window.alpha <= 0.05)
        return false;
    return window.bounds.width() > 100 && window.bounds.height() > 44;
}

std::optional<qint32> focusedAppWithWindow(const Accessibility& accessibility, const Workspace& workspace,
                                           const WindowList& windowList)
{
    if (!accessibility.isProcessTrusted())
        return std::nullopt;
    // The desktop's front application is the one that holds the keyboard focus.
    const std::optional<RunningApplication> front = workspace.frontmostApplication();
    if (!front || front->processIdentifier <= 0)
        return std::nullopt;
    const qint32 processID = front->processIdentifier;
    const QList<RunningApplication> running = workspace.runningApplications();
    const auto application = std::find_if(running.cbegin(), running.cend(), [&](const RunningApplication& each) {
        return each.processIdentifier == processID && !each.isTerminated;
    });
    if (application == running.cend())
        return std::nullopt;
    const QList<WindowInfo> windows = windowList.windows({.onScreenOnly = true, .excludeDesktopElements = true});
    if (processID == workspace.currentApplication().processIdentifier ||
        application->activationPolicy == ActivationPolicy::regular)
        return std::nullopt;
    for (const WindowInfo& window : windows)
        if (isUsableWindow(window, processID))
            return processID;
    return std::nullopt;
}

} // namespace quorvel
