#include "capture/selector/region_selector.h"

#include "capture/capture_context.h"
#include "capture/own_windows.h"
#include "capture/screen_freeze.h"
#include "capture/selector/overlay_view.h"
#include "capture/selector/selector_cursors.h"
#include "capture/window_screenshot.h"
#include "model/settings/look_choices.h"
#include "model/settings/preferences.h"
#include "model/timing_trace.h"
#include "platform/background_queue.h"
#include "platform/key_codes.h"
#include "platform/linux/x11/x11_compositing.h"
#include "platform/screen_capture.h"
#include "platform/window_list.h"

#include <QGuiApplication>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

constexpr qreal leastSide = 8;
constexpr int deactivationTries = 25;
constexpr auto deactivationInterval = 20ms;

// Window mode's rules for one entry of the window list; `ownPid` and `own` are this
// application and its pickable windows.
std::optional<PickableWindow> pickable(const WindowInfo& window, std::optional<qint32> launcher, qint32 ownPid,
                                       const QSet<quint32>& own, qreal primaryTop)
{
    if (window.layer != WindowLayer::normal && !(launcher && isUsableWindow(window, *launcher)))
        return std::nullopt;
    if (window.ownerPid == ownPid && !own.contains(window.number))
        return std::nullopt;
    if (window.alpha && *window.alpha <= 0.05)
        return std::nullopt;
    if (window.number == 0 || window.bounds.width() <= 40 || window.bounds.height() <= 40)
        return std::nullopt;
    return PickableWindow{
        window.number,
        QRectF(window.bounds.x(), primaryTop - window.bounds.bottom(), window.bounds.width(), window.bounds.height())};
}

} // namespace

RegionSelector::RegionSelector(SelectorServices services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , tap(this->services.grabs, this->services.capture.screens)
    , keptWindows(*this, this->services.capture.scheduler, this->services.overlayBufferRest)
    , compositing(std::make_unique<CompositingWatch>([this] { compositingChanged(); }))
{
    // Unless told otherwise: the keys as the window system holds them, and the windows
    // that this application shows with a title bar.
    if (!this->services.modifierFlags)
        this->services.modifierFlags = [] { return keyFlagsForQtModifiers(QGuiApplication::queryKeyboardModifiers()); };
    if (!this->services.ownPickableWindows)
        this->services.ownPickableWindows = [] { return visibleTitledWindowIDs(); };
}

RegionSelector::~RegionSelector()
{
    tap.stop();
    for (const auto& window : windows)
        delete window.data();
}

void RegionSelector::prepare()
{
    releasedWithShift = releasedWithControl = flipsSend = optionDown = false;
    windowMode = false;
    hoveredWindow.reset();
    previousApp = services.workspace.frontmostApplication();
    passive = false;
    launcher.reset();
    backdrop = Backdrop::notFrozen;
}

bool RegionSelector::startTap()
{
    QPointer<RegionSelector> self(this);
    auto weak = [self](auto action) {
        return [self, action](auto... arguments) {
            if (self)
                (self.data()->*action)(arguments...);
        };
    };
    SelectionTap::Handlers handlers;
    handlers.moved = weak(&RegionSelector::pointerMoved);
    handlers.down = weak(&RegionSelector::beginDrag);
    handlers.dragged = weak(&RegionSelector::continueDrag);
    handlers.up = weak(&RegionSelector::endDrag);
    handlers.cancel = weak(&RegionSelector::cancel);
    handlers.spaceDown = weak(&RegionSelector::spaceDown);
    handlers.spaceUp = weak(&RegionSelector::spaceUp);
    handlers.option = weak(&RegionSelector::optionChanged);
    passive = tap.start(std::move(handlers));
    return passive;
}

void RegionSelector::open(bool startInWindowMode)
{
    if (!finish || freezeForBackdrop(startInWindowMode))
        return;
    for (const ScreenInfo& screen : services.capture.screens.screens()) {
        std::optional<QImage> backdrop = services.freeze.frozenImage(screen);
        const OverlayKind kind{.passive = passive, .opaque = backdrop.has_value()};
        OverlayView* view = keptWindows.take(screen.frame, overlayGeometry(screen), kind);
        dress(*view);
        view->backdrop = std::move(backdrop);
        view->showShaded();
        windows << view;
    }
    keptWindows.dropUntaken();
    if (!passive) {
        if (services.capture.timing)
            services.capture.timing->markOverlayUp();
        const QPointF mouse = services.capture.screens.mouseLocation();
        OverlayView* key = windows.isEmpty() ? nullptr : windows.first().data();
        for (const auto& window : windows) {
            if (window->screenFrame().contains(mouse)) {
                key = window;
                break;
            }
        }
        if (key) {
            key->activateWindow();
            key->setFocus(Qt::ActiveWindowFocusReason);
        }
    }
    QGuiApplication::setOverrideCursor(areaCursor());
    cursorPushed = true;
    if (startInWindowMode)
        toggleWindowMode();
}

bool RegionSelector::needsFrozenBackdrop() const
{
    return backdrop == Backdrop::notFrozen && !services.capture.screenCapture.showsTranslucency() &&
        !services.freeze.hasImages();
}

void RegionSelector::freezeAhead()
{
    if (!needsFrozenBackdrop())
        return;
    backdrop = Backdrop::freezingAhead;
    services.freeze.freezeScreens();
}

bool RegionSelector::freezeForBackdrop(bool startInWindowMode)
{
    if (backdrop == Backdrop::notFrozen) {
        if (!needsFrozenBackdrop())
            return false;
        services.freeze.freezeScreens();
    } else if (backdrop == Backdrop::frozen) {
        return false;
    }
    // Once per selection: a freeze that got no pictures opens the overlay without them.
    backdrop = Backdrop::frozen;
    // While the screens are taken, the overlays that will show them get ready.
    for (const ScreenInfo& screen : services.capture.screens.screens()) {
        OverlayView* view =
            keptWindows.ready(screen.frame, overlayGeometry(screen), {.passive = passive, .opaque = true});
        dress(*view);
        view->readyToShow();
    }
    openWhenFrozen(startInWindowMode);
    return true;
}

void RegionSelector::compositingChanged()
{
    if (!isOpen() || services.capture.screenCapture.showsTranslucency())
        return;
    QSet<quint32> clear;
    for (const auto& window : windows)
        if (window && !window->backdrop)
            clear << quint32(window->winId());
    if (clear.isEmpty())
        return;
    services.freeze.freezeScreens(clear);
    services.freeze.whenSettled(this, [this] { showFrozenBackdrops(); });
}

void RegionSelector::showFrozenBackdrops()
{
    if (!isOpen())
        return;
    const QList<ScreenInfo> screens = services.capture.screens.screens();
    for (const auto& window : windows) {
        if (!window || window->backdrop)
            continue;
        for (const ScreenInfo& screen : screens)
            if (screen.frame == window->screenFrame())
                window->backdrop = services.freeze.frozenImage(screen);
        window->update();
    }
}

void RegionSelector::openWhenFrozen(bool startInWindowMode)
{
    services.freeze.whenSettled(this, [this, startInWindowMode] { open(startInWindowMode); });
}

void RegionSelector::dress(OverlayView& view) const
{
    const Preferences& settings = services.preferences;
    view.accent = color(settings.accent());
    view.shade = settings.dimScreen() ? 0.32 : 0;
    view.hint = areaHint(hintState());
    view.look = HintLook::forScheme(settings.colorScheme());
}

QRect RegionSelector::overlayGeometry(const ScreenInfo& screen) const
{
    return toQtGlobal(screen.frame, services.capture.screens).toAlignedRect();
}

std::optional<ScreenInfo> RegionSelector::screenContaining(QPointF point) const
{
    for (const ScreenInfo& screen : services.capture.screens.screens())
        if (screen.frame.contains(point))
            return screen;
    return std::nullopt;
}

bool RegionSelector::chipHit(QPointF point, std::optional<QRectF> (OverlayView::*chip)() const) const
{
    for (const auto& window : windows) {
        const auto rect = (window.data()->*chip)();
        if (!rect)
            continue;
        const QRectF global = rect->translated(window->screenFrame().topLeft()).adjusted(-4, -4, 4, 4);
        if (global.contains(point))
            return true;
    }
    return false;
}

void RegionSelector::beginDrag(QPointF point)
{
    if (!isOpen())
        return;
    if (chipHit(point, &OverlayView::cancelRect)) {
        cancel();
        return;
    }
    if (soundPicker && chipHit(point, &OverlayView::soundRect)) {
        cycleSound();
        return;
    }
    if (windowMode)
        return;
    startScreen = screenContaining(point);
    drag.reset();
    if (startScreen)
        drag = RegionDrag{point, {}, point, false, startScreen->frame};
    selection.reset();
    setHint(dragHint(hintState()));
    updateOverlays();
}

void RegionSelector::continueDrag(QPointF point)
{
    if (!isOpen())
        return;
    if (windowMode) {
        hoverWindow(point);
        return;
    }
    if (!drag)
        return;
    selection = drag->track(point);
    updateOverlays();
    if (followSelection && selection && startScreen)
        followSelection(*selection, *startScreen);
}

void RegionSelector::endDrag()
{
    if (!isOpen())
        return;
    const quint64 flags = services.modifierFlags();
    releasedWithShift = flags & keyFlag::shift;
    releasedWithControl = flags & keyFlag::control;
    if (optionDown && (flags & keyFlag::option) && optionPart(hintState())) {
        flipsSend = !flipsSend;
        optionDown = false;
    }
    if (windowMode) {
        if (!hoveredWindow || !selection || !onWindow)
            return;
        complete(std::nullopt, std::nullopt,
                 [action = onWindow, number = *hoveredWindow, frame = *selection] { action(number, frame); });
        return;
    }
    if (selection && selection->width() >= leastSide && selection->height() >= leastSide) {
        complete(selection, startScreen, {});
        return;
    }
    drag.reset();
    selection.reset();
    setHint(areaHint(hintState()));
    updateOverlays();
}

void RegionSelector::pointerMoved(QPointF point)
{
    if (!isOpen())
        return;
    QGuiApplication::changeOverrideCursor(windowMode ? windowCursor() : areaCursor());
    hoverWindow(point);
    const auto screen = screenContaining(point);
    if (screen != pointerScreen) {
        pointerScreen = screen;
        for (const auto& window : windows)
            window->update();
    }
}

void RegionSelector::spaceDown()
{
    if (!isOpen())
        return;
    if (!drag || windowMode)
        toggleWindowMode();
    else
        drag->moving = true;
}

void RegionSelector::spaceUp()
{
    if (drag)
        drag->moving = false;
}

void RegionSelector::optionChanged(bool down)
{
    if (!isOpen() || !optionPart(hintState()))
        return;
    if (down) {
        optionDown = true;
        return;
    }
    if (!optionDown)
        return;
    optionDown = false;
    flipsSend = !flipsSend;
    setHint(currentHint());
    updateOverlays();
}

void RegionSelector::cycleSound()
{
    if (!isOpen() || !soundPicker || drag || windowMode)
        return;
    Preferences& settings = services.preferences;
    switch (settings.recordingSound()) {
    case RecordingSound::off:
        settings.setRecordingSound(RecordingSound::microphone);
        break;
    case RecordingSound::microphone:
        settings.setRecordingSound(RecordingSound::computer);
        break;
    case RecordingSound::computer:
        settings.setRecordingSound(RecordingSound::off);
        break;
    }
    setHint(currentHint());
    updateOverlays();
}

void RegionSelector::toggleWindowMode()
{
    if (!isOpen() || !onWindow)
        return;
    windowMode = !windowMode;
    drag.reset();
    selection.reset();
    hoveredWindow.reset();
    if (windowMode) {
        windowList = pickableWindows();
        hoverWindow(services.capture.screens.mouseLocation());
    }
    if (cursorPushed)
        QGuiApplication::changeOverrideCursor(windowMode ? windowCursor() : areaCursor());
    setHint(currentHint());
    updateOverlays();
}

void RegionSelector::hoverWindow(QPointF point)
{
    if (!windowMode)
        return;
    const PickableWindow* found = nullptr;
    for (const PickableWindow& window : windowList) {
        if (window.frame.contains(point)) {
            found = &window;
            break;
        }
    }
    if (found) {
        if (hoveredWindow == found->number)
            return;
        hoveredWindow = found->number;
        selection = found->frame;
        startScreen = screenContaining(found->frame.center());
        if (!startScreen)
            startScreen = screenContaining(point);
    } else {
        if (!hoveredWindow)
            return;
        hoveredWindow.reset();
        selection.reset();
        startScreen = screenContaining(point);
    }
    updateOverlays();
}

QList<PickableWindow> RegionSelector::pickableWindows() const
{
    const QList<WindowInfo> entries =
        services.windowList.windows({.onScreenOnly = true, .excludeDesktopElements = true});
    const QSet<quint32> own = services.ownPickableWindows();
    const QList<ScreenInfo> screens = services.capture.screens.screens();
    const qreal primaryTop = screens.isEmpty() ? 0 : screens.first().frame.bottom();
    const qint32 ownPid = services.workspace.currentApplication().processIdentifier;
    QList<PickableWindow> result;
    for (const WindowInfo& entry : entries)
        if (auto window = pickable(entry, launcher, ownPid, own, primaryTop))
            result << *window;
    return result;
}

HintState RegionSelector::hintState() const
{
    const Preferences& settings = services.preferences;
    return HintState{.windowsPickable = bool(onWindow),
                     .dragPrompt = dragPrompt,
                     .destination = destination,
                     .markupHint = markupHint,
                     .soundPicker = soundPicker,
                     .recordingSound = settings.recordingSound(),
                     .flipsSend = flipsSend,
                     .sendOverride = services.sendOverride && services.sendOverride(),
                     .clipboardOnly = settings.clipboardOnly(),
                     .afterPaste = settings.afterPaste()};
}

QList<HintPart> RegionSelector::currentHint() const
{
    const HintState state = hintState();
    if (windowMode)
        return windowHint(state);
    return drag ? dragHint(state) : areaHint(state);
}

void RegionSelector::setHint(const QList<HintPart>& hint)
{
    for (const auto& window : windows) {
        window->hint = hint;
        window->update();
    }
}

void RegionSelector::updateOverlays()
{
    for (const auto& window : windows) {
        window->selection = selection;
        window->pixelScale = startScreen ? startScreen->scale : 2;
        window->update();
    }
}

QList<OverlayView*> RegionSelector::overlays() const
{
    QList<OverlayView*> views;
    for (const auto& window : windows)
        if (window)
            views << window.data();
    return views;
}

void RegionSelector::postDestination(std::function<std::optional<QString>()> label)
{
    QPointer<RegionSelector> self(this);
    (void)QtConcurrent::run(&backgroundPool(), [self, label = std::move(label)] {
        const std::optional<QString> text = label();
        QMetaObject::invokeMethod(
            qApp,
            [self, text] {
                if (self)
                    self->applyDestination(text);
            },
            Qt::QueuedConnection);
    });
}

void RegionSelector::applyDestination(const std::optional<QString>& label)
{
    if (!isOpen() || !label)
        return;
    destination = label;
    setHint(currentHint());
}

void RegionSelector::complete(std::optional<QRectF> rect, std::optional<ScreenInfo> screen,
                              std::function<void()> windowAction)
{
    const QList<QPointer<OverlayView>> kept = windows;
    const Finish keptFinish = finish;

    std::optional<RunningApplication> reactivate;
    const RunningApplication current = services.workspace.currentApplication();
    if (!passive && previousApp && previousApp->processIdentifier != current.processIdentifier &&
        !previousApp->isTerminated)
        reactivate = previousApp;

    tap.stop();
    passive = false;
    const bool closeMenu = overOwnMenu && (rect || windowAction);
    overOwnMenu = false;

    launcher.reset();
    pointerScreen.reset();
    onWindow = {};
    followSelection = {};
    windowMode = false;
    hoveredWindow.reset();
    windowList.clear();
    if (cursorPushed)
        QGuiApplication::restoreOverrideCursor();
    cursorPushed = false;
    windows.clear();
    finish = {};
    drag.reset();
    startScreen.reset();
    selection.reset();

    if (!rect)
        services.freeze.discard();
    if (closeMenu && services.closeOwnMenu)
        services.closeOwnMenu();

    std::function<void()> deliver;
    if (windowAction)
        deliver = std::move(windowAction);
    else if (keptFinish)
        deliver = [keptFinish, rect, screen] { keptFinish(rect, screen); };

    if (reactivate) {
        const QList<RunningApplication> running = services.workspace.runningApplications();
        const bool stillRunning = std::any_of(running.cbegin(), running.cend(), [&](const RunningApplication& app) {
            return app.processIdentifier == reactivate->processIdentifier && !app.isTerminated;
        });
        if (stillRunning) {
            services.workspace.activate(*reactivate);
            if (ownApplicationActive()) {
                services.capture.scheduler.after(deactivationInterval, this, [this, kept, deliver] {
                    awaitDeactivation(kept, deliver, deactivationTries - 1);
                });
                return;
            }
        }
    }
    closeAndDeliver(kept, deliver);
}

QPointF RegionSelector::pointerLocation() const
{
    return services.capture.screens.mouseLocation();
}

bool RegionSelector::ownApplicationActive() const
{
    const auto front = services.workspace.frontmostApplication();
    return front && front->processIdentifier == services.workspace.currentApplication().processIdentifier;
}

void RegionSelector::awaitDeactivation(QList<QPointer<OverlayView>> kept, std::function<void()> deliver, int triesLeft)
{
    if (!ownApplicationActive() || triesLeft == 0) {
        closeAndDeliver(kept, deliver);
        return;
    }
    services.capture.scheduler.after(deactivationInterval, this, [this, kept, deliver, triesLeft] {
        awaitDeactivation(kept, deliver, triesLeft - 1);
    });
}

void RegionSelector::closeAndDeliver(const QList<QPointer<OverlayView>>& kept, std::function<void()> deliver)
{
    for (const auto& window : kept)
        if (window)
            keptWindows.putAway(window);
    if (deliver)
        services.capture.scheduler.after(0ms, std::move(deliver));
}

} // namespace quorvel
