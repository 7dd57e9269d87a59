#include "capture/screen_freeze.h"

#include "capture/capture_geometry.h"
#include "capture/shareable_content.h"
#include "platform/background_queue.h"
#include "platform/linux/x11/x11_shown_windows.h"
#include "platform/main_queue.h"
#include "platform/screen_capture.h"

#include <QMutexLocker>
#include <QPointer>

#include <cmath>
#include <limits>

namespace quorvel {

QList<FreezePlanEntry> freezePlan(const QList<ScreenInfo>& screens)
{
    QList<FreezePlanEntry> plan;
    for (const ScreenInfo& screen : screens)
        if (const std::optional<quint32> number = screenDisplayID(screen))
            plan.append({*number, int(screen.frame.width() * screen.scale), int(screen.frame.height() * screen.scale)});
    return plan;
}

ScreenFreeze::ScreenFreeze(const CaptureContext& context)
    : context(context)
{
}

void ScreenFreeze::freezeScreens(const QSet<quint32>& leftOut)
{
    const QList<FreezePlanEntry> plan = freezePlan(context.screens.screens());
    QSet<quint32> excluded = leftOut;
    if (!context.isPractising())
        excluded.unite(context.notCapturedWindowIDs());
    // A panel of ours that the opening has just closed uncovered the windows beneath it;
    // ours among them would draw themselves again only after the picture.
    drawShownWindowsNow();
    qint64 generation = 0;
    {
        QMutexLocker locked(&store->lock);
        generation = ++store->freezeGeneration;
        store->images.clear();
    }
    QFuture<void> task = runInBackground(QualityOfService::userInitiated,
                                         [capture = &context.screenCapture, kept = store, excluded, plan, generation] {
                                             freezeBody(*capture, *kept, excluded, plan, generation);
                                         });
    QMutexLocker locked(&store->lock);
    store->pending = std::move(task);
}

void ScreenFreeze::freezeBody(const ScreenCapture& capture, Store& store, const QSet<quint32>& excluded,
                              const QList<FreezePlanEntry>& plan, qint64 generation)
{
    const ScreenCaptureResult<ShareableContent> fetched = capture.shareableContent();
    const auto* content = std::get_if<ShareableContent>(&fetched);
    if (!content)
        return;
    const QList<quint32> excludedWindows = windowsAmong(*content, excluded);
    QHash<quint32, QImage> pictures;
    for (const FreezePlanEntry& entry : plan) {
        const bool shareable =
            std::any_of(content->displays.cbegin(), content->displays.cend(),
                        [&](const ShareableDisplay& display) { return display.displayID == entry.displayID; });
        if (!shareable)
            continue;
        const ScreenCaptureResult<QImage> picture = capture.capture(
            DisplayShot{entry.displayID, excludedWindows, QSize(entry.pixelWidth, entry.pixelHeight), std::nullopt});
        if (const auto* image = std::get_if<QImage>(&picture))
            pictures.insert(entry.displayID, *image);
    }
    QMutexLocker locked(&store.lock);
    if (store.freezeGeneration == generation)
        store.images = std::move(pictures);
}

void ScreenFreeze::discard()
{
    QMutexLocker locked(&store->lock);
    ++store->freezeGeneration;
    store->images.clear();
    store->pending.reset();
}

QFuture<void> ScreenFreeze::pendingTask() const
{
    QMutexLocker locked(&store->lock);
    return store->pending.value_or(QtFuture::makeReadyFuture());
}

void ScreenFreeze::whenSettled(const QObject* receiver, std::function<void()> done) const
{
    pendingTask().then([receiver = QPointer<const QObject>(receiver), done = std::move(done)] {
        if (receiver)
            performOnMainRunLoop(receiver, done);
    });
}

bool ScreenFreeze::hasImages() const
{
    QMutexLocker locked(&store->lock);
    return !store->images.isEmpty();
}

std::optional<QImage> ScreenFreeze::frozenImage(const ScreenInfo& screen) const
{
    const std::optional<quint32> number = screenDisplayID(screen);
    if (!number)
        return std::nullopt;
    QMutexLocker locked(&store->lock);
    const auto found = store->images.constFind(*number);
    return found == store->images.cend() ? std::nullopt : std::optional(*found);
}

std::optional<QImage> ScreenFreeze::croppedImage(const ScreenInfo& screen, std::optional<qreal> longestSide,
                                                 const QRectF& area) const
{
    const std::optional<QImage> picture = frozenImage(screen);
    if (!picture)
        return std::nullopt;
    return cropDisplayImage(*picture, longestSide, area, screen.frame);
}

std::optional<QImage> cropDisplayImage(const QImage& picture, std::optional<qreal> longestSide, const QRectF& area,
                                       const QRectF& frame)
{
    const qreal pixelsPerPoint = picture.width() / std::max<qreal>(1, frame.width());
    const QRectF local = topLeftRectIn(area, frame);
    const QRectF scaled(local.topLeft() * pixelsPerPoint, local.size() * pixelsPerPoint);
    // The smallest whole-pixel rectangle that holds the scaled area.
    const QPoint topLeft(int(std::floor(scaled.left())), int(std::floor(scaled.top())));
    const QPoint end(int(std::ceil(scaled.right())), int(std::ceil(scaled.bottom())));
    const QRect cut = QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y())).intersected(picture.rect());
    if (cut.isEmpty())
        return std::nullopt;
    const QImage crop = picture.copy(cut);

    const qreal limit = longestSide.value_or(std::numeric_limits<qreal>::max());
    const qreal longer = std::max(area.width(), area.height());
    const qreal outputScale = std::min(longer <= 1 ? limit : limit / longer, pixelsPerPoint);
    const QSize output(std::max(1, int(std::round(area.width() * outputScale))),
                       std::max(1, int(std::round(area.height() * outputScale))));
    if (crop.size() == output)
        return crop;
    const QImage redrawn = crop.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                               .scaled(output, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return redrawn.isNull() ? crop : redrawn;
}

bool isOpenMenuWindow(const WindowInfo& window, qint32 ownProcessID)
{
    if (window.layer != WindowLayer::popUpMenu)
        return false;
    if (window.ownerPid && *window.ownerPid == ownProcessID)
        return false;
    if (window.alpha && *window.alpha <= 0.05)
        return false;
    return window.bounds.width() > 20 && window.bounds.height() > 20;
}

} // namespace quorvel
