#pragma once

#include "capture/capture_error.h"
#include "model/payloads/payload.h"
#include "model/settings/capture_choices.h"
#include "platform/screens.h"
#include "platform/window_list.h"

#include <optional>

namespace quorvel {

class Accessibility;
struct CaptureContext;
class Workspace;

// A picture of one window by its number, encoded as PNG, at the pixel density of the
// first screen its frame meets (2 when it meets none) and, under `balanced`, with its
// longer side at most 2000 pixels. `noWindow` when the window is not shareable; the
// desktop's failure of the picture passes unchanged. Any thread; blocks.
CaptureResult<Payload> findShareableWindow(quint32 windowNumber, ImageQuality quality, const CaptureContext& context);

// The pixel size asked for a window of `frame` points on these screens.
QSize windowShotSize(const QRectF& frame, const QList<ScreenInfo>& screens, ImageQuality quality);

// The focused application when it is one without a taskbar presence (an accessory or
// background application) that shows a usable window; none on every failure, and at once
// without the accessibility permission. Main thread.
std::optional<qint32> focusedAppWithWindow(const Accessibility& accessibility, const Workspace& workspace,
                                           const WindowList& windowList);

// Whether a window of the window list belongs to `processID`, is not invisible and is
// larger than 100 × 44 points.
bool isUsableWindow(const WindowInfo& window, qint32 processID);

} // namespace quorvel
