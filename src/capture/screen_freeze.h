#pragma once

#include "capture/capture_context.h"
#include "platform/screens.h"
#include "platform/window_list.h"

#include <QFuture>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// One display to freeze, at its full pixel size.
struct FreezePlanEntry {
    quint32 displayID = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;

    bool operator==(const FreezePlanEntry&) const = default;
};

// The displays of `screens` in their order, each at its frame's size times its scale,
// truncated; screens without a display number are left out.
QList<FreezePlanEntry> freezePlan(const QList<ScreenInfo>& screens);

// One picture of every display, taken before the area selector opens over another
// application's open menu: the selector shows these pictures and the area is cut out of
// them. Each freeze and each discard starts a new generation, and a freeze stores its
// pictures only while its generation is still the current one, so only the latest
// freeze's pictures ever show.
class ScreenFreeze {
public:
    explicit ScreenFreeze(const CaptureContext& context);

    // Plans on the main thread and captures every display in the background, without the
    // pointer, without the application's not-captured windows (with them while practising)
    // and without the windows `leftOut`. The application's shown windows are drawn whole
    // first, as the user sees them. Main thread.
    void freezeScreens(const QSet<quint32>& leftOut = {});
    // Drops the pictures and any freeze still running. Any thread.
    void discard();

    // The freeze running or last finished; a future that is already finished when there is
    // none. It never fails: what it could not capture is simply absent.
    QFuture<void> pendingTask() const;
    // Calls `done` on the main thread once the pending freeze has ended, never inline.
    void whenSettled(const QObject* context, std::function<void()> done) const;
    bool hasImages() const;
    std::optional<QImage> frozenImage(const ScreenInfo& screen) const;
    // `area` (global points, y up) cut out of the screen's frozen picture, its longer side
    // held to `longestSide` pixels when given; none when the screen has no picture.
    std::optional<QImage> croppedImage(const ScreenInfo& screen, std::optional<qreal> longestSide,
                                       const QRectF& area) const;

private:
    // Shared with the freeze bodies, which may end after the freeze is gone.
    struct Store {
        QMutex lock;
        QHash<quint32, QImage> images;
        std::optional<QFuture<void>> pending;
        qint64 freezeGeneration = 0;
    };

    static void freezeBody(const ScreenCapture& capture, Store& store, const QSet<quint32>& excluded,
                           const QList<FreezePlanEntry>& plan, qint64 generation);

    const CaptureContext& context;
    std::shared_ptr<Store> store = std::make_shared<Store>();
};

// `area` (global points, y up) cut out of a display's picture whose screen has the frame
// `frame`: at the picture's own pixels per point, its longer side held to `longestSide`
// pixels when given. The crop itself when no scaling is needed, the unscaled crop when
// scaling fails; none when the area lies outside the picture.
std::optional<QImage> cropDisplayImage(const QImage& picture, std::optional<qreal> longestSide, const QRectF& area,
                                       const QRectF& frame);

// Whether a window of the window list is another application's open menu: at the pop-up
// menu layer, not this process's, not invisible, and larger than 20 × 20 points.
bool isOpenMenuWindow(const WindowInfo& window, qint32 ownProcessID);

} // namespace quorvel
