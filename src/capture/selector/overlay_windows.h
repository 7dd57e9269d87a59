#pragma once

#include "capture/selector/overlay_view.h"
#include "platform/scheduler.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QRectF>

namespace quorvel {

class RegionSelector;

// The selector's overlay windows, kept hidden between selections: making a full-screen
// window and its buffer anew costs more than the user waits for the overlay. A window left
// hidden for a rest lets go of its buffer, a screen of pixels, so that an idle tray holds
// none. Main thread.
class OverlayWindows {
public:
    static constexpr std::chrono::seconds bufferRest{20};

    OverlayWindows(RegionSelector& owner, Scheduler& scheduler, Scheduler::Duration rest = bufferRest);
    ~OverlayWindows();
    OverlayWindows(const OverlayWindows&) = delete;
    OverlayWindows& operator=(const OverlayWindows&) = delete;

    // A hidden window of `kind` over the screen `frame` (global points, y up) at `geometry`
    // (Qt's global pixels): a kept one when there is one, else a new one.
    OverlayView* take(const QRectF& frame, const QRect& geometry, OverlayKind kind);
    // The window that `take` will hand out for these, kept hidden until then: a kept one or
    // a new one, to be made ready ahead of the opening.
    OverlayView* ready(const QRectF& frame, const QRect& geometry, OverlayKind kind);
    // Ends what `take` handed out since: the windows not taken again (a screen gone, or a
    // window of the other kind) are closed for good.
    void dropUntaken();
    // Hides the window and lets go of what it showed, keeping it for the next selection.
    void putAway(OverlayView* view);

    // The windows kept hidden now.
    int keptCount() const;

private:
    struct Kept {
        QRectF frame;
        OverlayKind kind;
        QPointer<OverlayView> view;
    };

    RegionSelector& owner;
    Scheduler& scheduler;
    Scheduler::Duration rest;
    QList<Kept> kept;
};

} // namespace quorvel
