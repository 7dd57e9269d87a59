#include "capture/selector/overlay_windows.h"

#include "panels/panel/window_marks.h"

#include <QBackingStore>

#include <algorithm>

namespace quorvel {

OverlayWindows::OverlayWindows(RegionSelector& owner, Scheduler& scheduler, Scheduler::Duration rest)
    : owner(owner)
    , scheduler(scheduler)
    , rest(rest)
{
}

OverlayWindows::~OverlayWindows()
{
    for (const Kept& window : kept)
        delete window.view.data();
}

OverlayView* OverlayWindows::take(const QRectF& frame, const QRect& geometry, OverlayKind kind)
{
    const auto found = std::find_if(kept.begin(), kept.end(), [&](const Kept& window) {
        return window.view && window.frame == frame && window.kind == kind;
    });
    if (found != kept.end()) {
        OverlayView* view = found->view;
        kept.erase(found);
        view->setGeometry(geometry);
        return view;
    }
    auto* view = new OverlayView(owner, frame, kind);
    view->setAttribute(Qt::WA_TransparentForMouseEvents, kind.passive);
    Qt::WindowFlags flags = Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint |
        Qt::NoDropShadowWindowHint;
    if (kind.passive)
        flags |= Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus;
    view->setWindowFlags(flags);
    setWindowIdentifier(view, notCapturedIdentifier());
    view->setGeometry(geometry);
    return view;
}

OverlayView* OverlayWindows::ready(const QRectF& frame, const QRect& geometry, OverlayKind kind)
{
    OverlayView* view = take(frame, geometry, kind);
    kept.append({frame, kind, view});
    return view;
}

void OverlayWindows::dropUntaken()
{
    for (const Kept& window : kept)
        delete window.view.data();
    kept.clear();
}

void OverlayWindows::putAway(OverlayView* view)
{
    view->hide();
    // The frozen picture is a whole screen of pixels: not kept while nothing shows it.
    view->backdrop.reset();
    view->selection.reset();
    view->hint.reset();
    // Its buffer goes once the selector has rested a while; the next paint sizes it anew.
    // A selection soon after finds it ready, which opens the overlay several times faster.
    scheduler.after(rest, view, [view] {
        if (QBackingStore* buffer = view->backingStore(); buffer && !view->isVisible())
            buffer->resize(QSize(1, 1));
    });
    kept.append({view->screenFrame(), view->kind(), view});
}

int OverlayWindows::keptCount() const
{
    return int(std::count_if(kept.cbegin(), kept.cend(), [](const Kept& window) { return bool(window.view); }));
}

} // namespace quorvel
