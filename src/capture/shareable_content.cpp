#include "capture/shareable_content.h"

#include "capture/capture_context.h"
#include "capture/main_thread.h"
#include "platform/background_queue.h"

#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvel {

ShareableContentCache::ShareableContentCache(const ScreenCapture& screenCapture, const Scheduler& clock)
    : screenCapture(screenCapture)
    , clock(clock)
{
}

void ShareableContentCache::prefetch()
{
    const ScreenCapture* capture = &screenCapture;
    auto task = QtConcurrent::run(&backgroundPool(), [capture] { return capture->shareableContent(); });
    const Scheduler::Duration now = clock.now();
    QMutexLocker locked(&lock);
    entry = Entry{std::move(task), now};
}

CaptureResult<ShareableContent> ShareableContentCache::read()
{
    const Scheduler::Duration now = clock.now();
    std::optional<Entry> taken;
    {
        QMutexLocker locked(&lock);
        taken.swap(entry);
    }
    if (taken && now - taken->startedAt < maximumAge) {
        const ScreenCaptureResult<ShareableContent> prefetched = taken->task.result();
        if (const auto* content = std::get_if<ShareableContent>(&prefetched))
            return *content;
    }
    ScreenCaptureResult<ShareableContent> fresh = screenCapture.shareableContent();
    if (auto* content = std::get_if<ShareableContent>(&fresh))
        return std::move(*content);
    if (!screenCapture.hasScreenCaptureAccess())
        return CaptureError::permissionDenied;
    return std::get<ScreenCaptureError>(fresh);
}

std::optional<quint32> screenDisplayID(const ScreenInfo& screen)
{
    const quint32 number = displayNumberOf(screen.name);
    return number ? std::optional(number) : std::nullopt;
}

QList<quint32> windowsAmong(const ShareableContent& content, const QSet<quint32>& ids)
{
    QList<quint32> found;
    for (const ShareableWindow& window : content.windows)
        if (ids.contains(window.windowID))
            found.append(window.windowID);
    return found;
}

CaptureResult<DisplayFilter> displayFilter(const ScreenInfo& screen, const ShareableContent& content,
                                           const CaptureContext& context)
{
    const std::optional<quint32> number = screenDisplayID(screen);
    if (!number)
        return CaptureError::displayUnavailable;
    const bool shareable = std::any_of(content.displays.cbegin(), content.displays.cend(),
                                       [&](const ShareableDisplay& display) { return display.displayID == *number; });
    if (!shareable)
        return CaptureError::displayUnavailable;
    return DisplayFilter{*number, ownWindowsLeftOut(content, context)};
}

QList<quint32> ownWindowsLeftOut(const ShareableContent& content, const CaptureContext& context)
{
    const QSet<quint32> ownWindows = readOnMainThread(context.notCapturedWindowIDs);
    return context.isPractising() ? QList<quint32>() : windowsAmong(content, ownWindows);
}

} // namespace quorvel
