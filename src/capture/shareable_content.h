#pragma once

#include "capture/capture_error.h"
#include "platform/scheduler.h"
#include "platform/screen_capture.h"
#include "platform/screens.h"

#include <QFuture>
#include <QMutex>
#include <QSet>

#include <optional>

namespace quorvel {

struct CaptureContext;

// The shareable content fetched ahead of a capture, while the user still selects. One
// prefetch serves exactly one reader, and only within 20 seconds of its start; every
// other reader asks the desktop afresh.
class ShareableContentCache {
public:
    ShareableContentCache(const ScreenCapture& screenCapture, const Scheduler& clock);

    // Starts fetching in the background; a fetch already there is replaced, its result
    // never used. Main thread.
    void prefetch();
    // The prefetched content when it is fresh and was had, else a fresh request's. Blocks
    // while the fetch runs; any thread. Without access to the screen a failed request is
    // `permissionDenied`; with it the desktop's failure comes unchanged.
    CaptureResult<ShareableContent> read();

    static constexpr Scheduler::Duration maximumAge = std::chrono::seconds(20);

private:
    struct Entry {
        QFuture<ScreenCaptureResult<ShareableContent>> task;
        Scheduler::Duration startedAt;
    };

    const ScreenCapture& screenCapture;
    const Scheduler& clock;
    QMutex lock;
    std::optional<Entry> entry;
};

// The number under which screen capture knows the screen's display; none for a screen
// that has no name.
std::optional<quint32> screenDisplayID(const ScreenInfo& screen);

// One display with the windows left out of its pictures.
struct DisplayFilter {
    quint32 displayID = 0;
    QList<quint32> excludedWindowIDs;
};

// The picture filter of one screen's display without the application's not-captured
// windows (with them while practising). `displayUnavailable` for a screen without a number
// or a display that is not shareable any more.
CaptureResult<DisplayFilter> displayFilter(const ScreenInfo& screen, const ShareableContent& content,
                                           const CaptureContext& context);

// The application's not-captured windows among `content`, or none while practising.
QList<quint32> ownWindowsLeftOut(const ShareableContent& content, const CaptureContext& context);

// The windows of `content` whose numbers are in `ids`, in the content's order.
QList<quint32> windowsAmong(const ShareableContent& content, const QSet<quint32>& ids);

} // namespace quorvel
