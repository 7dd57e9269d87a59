#pragma once

#include <QSet>

#include <functional>

namespace quorvel {

class ScreenCapture;
class Screens;
class Scheduler;
class ShareableContentCache;
class Timing;

// The services and application facts that the capture paths share.
struct CaptureContext {
    const ScreenCapture& screenCapture;
    ShareableContentCache& shareableContent;
    const Screens& screens;
    Scheduler& scheduler;
    // On while the setup's practice step shows: captures then keep the application's own
    // windows.
    std::function<bool()> isPractising;
    // The application's windows that captures leave out; asked on the main thread.
    std::function<QSet<quint32>()> notCapturedWindowIDs;
    // Where the steps of a send are timed; none leaves them untimed.
    Timing* timing = nullptr;
};

} // namespace quorvel
