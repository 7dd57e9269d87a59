#pragma once

#include "capture/selector/overlay_windows.h"
#include "capture/selector/region_drag.h"
#include "capture/selector/selector_hint.h"
#include "input/selection_tap.h"
#include "platform/scheduler.h"
#include "platform/screens.h"
#include "platform/workspace.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSet>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

struct CaptureContext;
class CompositingWatch;
class InputGrab;
class OverlayView;
class Preferences;
class ScreenFreeze;
class WindowList;

// What the selector needs of its neighbours.
struct SelectorServices {
    const CaptureContext& capture;
    ScreenFreeze& freeze;
    Workspace& workspace;
    const WindowList& windowList;
    Preferences& preferences;
    InputGrab& grabs;
    // The keyFlag bits of the modifier keys held now; unset: the window system's.
    std::function<quint64()> modifierFlags;
    // Whether the send in progress overrides paste-and-send; set by the send flow.
    std::function<bool()> sendOverride;
    // The application's own windows that may be picked; unset: its visible titled ones.
    std::function<QSet<quint32>()> ownPickableWindows;
    // Closes the application's own open menu, when one is open.
    std::function<void()> closeOwnMenu;
    // How long a hidden overlay window keeps its buffer for the next selection.
    Scheduler::Duration overlayBufferRest = OverlayWindows::bufferRest;
};

// One window that window mode may pick: global points, origin bottom left, y up.
struct PickableWindow {
    quint32 number = 0;
    QRectF frame;

    bool operator==(const PickableWindow&) const = default;
};

// Lets the user drag out an area, or pick a window, over overlays on every screen, and
// hands the choice back once the overlays are gone. One selection at a time: it is open
// exactly while `finish` is set. Main thread.
class RegionSelector final : public QObject {
    Q_OBJECT
public:
    using Finish = std::function<void(std::optional<QRectF> rect, std::optional<ScreenInfo> screen)>;
    using OnWindow = std::function<void(quint32 number, QRectF frame)>;
    using FollowSelection = std::function<void(QRectF rect, ScreenInfo screen)>;

    explicit RegionSelector(SelectorServices services, QObject* parent = nullptr);
    ~RegionSelector() override;

    // Configuration, set by the caller before opening.
    Finish finish;
    OnWindow onWindow;
    // Hears the area as it changes while it is dragged.
    FollowSelection followSelection;
    bool markupHint = false;
    std::optional<QString> dragPrompt;
    bool soundPicker = false;
    std::optional<QString> destination;
    std::optional<RunningApplication> previousApp;
    bool overOwnMenu = false;
    std::optional<qint32> launcher;

    // Results, read after the callback ran.
    bool releasedWithShift = false;
    bool releasedWithControl = false;
    bool flipsSend = false;

    bool isOpen() const { return bool(finish); }
    // Clears the results and the window state and notes the front application: the
    // caller's first step before configuring a new selection.
    void prepare();

    // Passive mode: input comes from the selection tap, other applications stay active.
    bool startTap();
    // Where nothing composites a clear overlay, starts taking the picture of the screens that
    // the overlay will show, so that it is taken while the opening's other work runs; the
    // opening then waits for it.
    void freezeAhead();
    // Whether this selection takes the picture of the screens for its overlay itself.
    bool freezesBackdrop() const { return backdrop != Backdrop::notFrozen; }
    void open(bool startInWindowMode = false);
    // Opens once the pending screen freeze has ended.
    void openWhenFrozen(bool startInWindowMode = false);

    void beginDrag(QPointF point);
    void continueDrag(QPointF point);
    void endDrag();
    void pointerMoved(QPointF point);
    void spaceDown();
    void spaceUp();
    void optionChanged(bool down);
    void cycleSound();
    void toggleWindowMode();
    void hoverWindow(QPointF point);
    void cancel() { complete(std::nullopt, std::nullopt, {}); }
    void complete(std::optional<QRectF> rect, std::optional<ScreenInfo> screen, std::function<void()> windowAction);

    // Shows where the capture goes; computed off the main thread, applied on it.
    void postDestination(std::function<std::optional<QString>()> label);
    void applyDestination(const std::optional<QString>& label);

    // State, for the views and the tests.
    bool isPassive() const { return passive; }
    bool inWindowMode() const { return windowMode; }
    std::optional<QRectF> currentSelection() const { return selection; }
    std::optional<ScreenInfo> selectionScreen() const { return startScreen; }
    std::optional<quint32> hovered() const { return hoveredWindow; }
    bool isDragging() const { return drag.has_value(); }
    QList<OverlayView*> overlays() const;
    // The overlay windows kept hidden for the next selection.
    int keptOverlayCount() const { return keptWindows.keptCount(); }
    QList<HintPart> currentHint() const;
    HintState hintState() const;
    QList<PickableWindow> pickableWindows() const;
    QPointF pointerLocation() const;

private:
    std::optional<ScreenInfo> screenContaining(QPointF point) const;
    // Gives an overlay the look of a new selection: accent, shade, hint line and scheme.
    void dress(OverlayView& view) const;
    // Where the overlay of `screen` lies, in Qt's global pixels.
    QRect overlayGeometry(const ScreenInfo& screen) const;
    bool chipHit(QPointF point, std::optional<QRectF> (OverlayView::*chip)() const) const;
    void setHint(const QList<HintPart>& hint);
    void updateOverlays();
    bool ownApplicationActive() const;
    // Where nothing composites a clear overlay, the overlay shows a picture of the screens:
    // takes it first (unless it is being taken ahead), readies the overlays meanwhile and
    // opens once it is there. False when the overlay may open now.
    bool freezeForBackdrop(bool startInWindowMode);
    // Whether this selection is still to take a picture of the screens for its overlay.
    bool needsFrozenBackdrop() const;
    // A clear overlay turns black once nothing blends it any more: from then on it shows the
    // screens' picture, taken without it.
    void compositingChanged();
    void showFrozenBackdrops();
    void awaitDeactivation(QList<QPointer<OverlayView>> windows, std::function<void()> deliver, int triesLeft);
    void closeAndDeliver(const QList<QPointer<OverlayView>>& windows, std::function<void()> deliver);

    SelectorServices services;
    SelectionTap tap;
    OverlayWindows keptWindows;
    QList<QPointer<OverlayView>> windows;
    enum class Backdrop { notFrozen, freezingAhead, frozen };
    Backdrop backdrop = Backdrop::notFrozen;
    std::optional<RegionDrag> drag;
    std::optional<ScreenInfo> startScreen;
    std::optional<QRectF> selection;
    bool windowMode = false;
    QList<PickableWindow> windowList;
    std::optional<quint32> hoveredWindow;
    bool optionDown = false;
    bool passive = false;
    std::optional<ScreenInfo> pointerScreen;
    bool cursorPushed = false;
    std::unique_ptr<CompositingWatch> compositing;
};

} // namespace quorvel
