#pragma once

#include "capture/capture_error.h"
#include "model/payloads/payload.h"
#include "model/settings/capture_choices.h"
#include "platform/screens.h"

namespace quorvel {

struct CaptureContext;
class ScreenFreeze;

// The picture of `area` (global points, y up) of `screen` as a PNG payload: cut out of the
// frozen pictures when the screens were frozen for this capture (the freeze is then
// discarded), else a fresh picture of the display without the application's own
// not-captured windows. Under `balanced` the longer side is at most 2000 pixels. While
// practising, the fresh picture waits 150 ms so the practice screen can settle. Blocks;
// never on the main thread.
CaptureResult<Payload> captureAreaImage(const QRectF& area, const ScreenInfo& screen, ImageQuality quality,
                                        const CaptureContext& context, ScreenFreeze& freeze);

} // namespace quorvel
