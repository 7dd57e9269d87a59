#pragma once

#include "capture/capture_error.h"
#include "platform/screen_capture.h"
#include "platform/screens.h"

#include <QImage>

#include <functional>
#include <optional>

namespace quorvel {

struct CaptureContext;

// The window a whole-page capture scrolls: its frame (global points, y up) and owner.
struct PageWindow {
    QRectF frame;
    qint32 processID = 0;
};

// Takes one picture of a fixed region per call; keeps no state between calls.
using RegionShooter = std::function<CaptureResult<QImage>()>;

// Prepares the pictures of `region` (global points, y up, within `screen`) at the screen's
// pixel density: from the page's window alone when the desktop lists it where the page
// says, so that nothing above it shows, else from the display. Only the display path fails.
CaptureResult<RegionShooter> makeRegionShooter(const ScreenInfo& screen, const std::optional<PageWindow>& window,
                                               const QRectF& region, const CaptureContext& context);

// The shareable ordinary window of `processID` whose frame differs from `frame` (global
// points, y up) by less than 2 points on each of x, y, width and height; none on any
// failure.
std::optional<ShareableWindow> findCaptureWindow(qint32 processID, const QRectF& frame, const CaptureContext& context);

// One picture of `rect` (global points, y up) cut to the screen that holds its centre (the
// main screen when none does).
CaptureResult<QImage> regionSnapshot(const QRectF& rect, const CaptureContext& context);

} // namespace quorvel
