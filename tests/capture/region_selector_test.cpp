#include "capture/selector/region_selector.h"
#include "capture/selector/overlay_view.h"
#include "capture/selector/overlay_windows.h"
#include "capture_test_fixture.h"
#include "model/settings/preferences.h"
#include "panels/panel/window_marks.h"
#include "platform/background_queue.h"
#include "platform/key_codes.h"

#include <QApplication>
#include <QBackingStore>
#include <QTest>
#include <QThreadPool>

namespace quorvel::test {
namespace {

// Two screens side by side: a 1440×900 one at 2 pixels per point and a 1000×800 one.
class RegionSelectorTest : public CaptureTest {
protected:
    RegionSelectorTest()
    {
        desktop.displays().setScreens({{QStringLiteral("Main"), QRectF(0, 0, 1440, 900), {}, 2.0},
                                       {QStringLiteral("Side"), QRectF(1440, 0, 1000, 800), {}, 1.0}});
        desktop.displays().setMouseLocation({700, 450});
        desktop.apps().bringToFront(editor.processIdentifier);
    }

    struct Finished {
        std::optional<QRectF> rect;
        std::optional<ScreenInfo> screen;
    };

    // Opens for an area; with `windows`, window picks land in `picked`.
    void openSelector(bool windows = false)
    {
        selector.prepare();
        selector.finish = [this](std::optional<QRectF> rect, std::optional<ScreenInfo> screen) {
            finished = Finished{rect, screen};
        };
        if (windows)
            selector.onWindow = [this](quint32 number, QRectF frame) { picked = PickableWindow{number, frame}; };
        selector.open();
    }

    void drag(QPointF from, const QList<QPointF>& through)
    {
        selector.beginDrag(from);
        for (QPointF point : through)
            selector.continueDrag(point);
    }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    quint64 heldFlags = 0;
    bool overriding = false;
    QSet<quint32> ownTitled;
    int menusClosed = 0;
    RegionSelector selector{SelectorServices{context, freeze, desktop.workspace(), desktop.windowList(), preferences,
                                             desktop.inputGrab(), [this] { return heldFlags; },
                                             [this] { return overriding; }, [this] { return ownTitled; },
                                             [this] { ++menusClosed; }}};
    std::optional<Finished> finished;
    std::optional<PickableWindow> picked;
};

TEST_F(RegionSelectorTest, dragsAreClippedToTheirStartScreenAndOnlyLargeEnoughOnesFinish)
{
    struct Case {
        const char* name;
        QPointF press;
        QList<QPointF> moves;
        std::optional<QRectF> finishedWith; // none: dropped, the selector stays open
    };
    const QList<Case> cases = {
        {"plain drag", {100, 100}, {{200, 180}, {300, 250}}, QRectF(100, 100, 200, 150)},
        {"backwards drag", {300, 250}, {{100, 100}}, QRectF(100, 100, 200, 150)},
        {"fractional points round outwards", {10.5, 10.5}, {{30.2, 40.7}}, QRectF(10, 10, 21, 31)},
        {"leaves its screen", {1400, 800}, {{1700, 1000}}, QRectF(1400, 800, 40, 100)},
        {"exactly 8 × 8", {50, 50}, {{58, 58}}, QRectF(50, 50, 8, 8)},
        {"7 × 200", {50, 50}, {{57, 250}}, std::nullopt},
        {"a click", {50, 50}, {}, std::nullopt},
        {"starts on no screen", {-50, 50}, {{100, 100}}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        finished.reset();
        openSelector();
        drag(c.press, c.moves);
        selector.endDrag();
        settle();
        if (c.finishedWith) {
            ASSERT_TRUE(finished.has_value());
            EXPECT_EQ(finished->rect, c.finishedWith);
            EXPECT_EQ(finished->screen->name, QStringLiteral("Main"));
            EXPECT_FALSE(selector.isOpen());
        } else {
            EXPECT_FALSE(finished.has_value());
            EXPECT_TRUE(selector.isOpen());
            EXPECT_FALSE(selector.isDragging());
            EXPECT_EQ(selector.currentHint(), areaHint(selector.hintState()));
            selector.cancel();
            settle();
        }
    }
}

TEST_F(RegionSelectorTest, spaceMovesTheWholeSelectionWithinTheScreenAndThenResizesAgain)
{
    openSelector();
    drag({100, 100}, {{200, 200}});
    selector.spaceDown();
    selector.continueDrag({-500, -500});
    EXPECT_EQ(selector.currentSelection(), QRectF(0, 0, 100, 100));
    selector.continueDrag({-450, -480});
    EXPECT_EQ(selector.currentSelection(), QRectF(50, 20, 100, 100));
    selector.spaceUp();
    // The corner follows the pointer again, offset by how far the move was held back.
    selector.continueDrag({-400, -400});
    EXPECT_EQ(selector.currentSelection(), QRectF(50, 20, 150, 180));
    selector.continueDrag({5000, 5000});
    EXPECT_EQ(selector.currentSelection(), QRectF(50, 20, 1390, 880));
}

TEST_F(RegionSelectorTest, modifiersAtReleaseAreReportedAndAltFlipsSendingOncePerUse)
{
    preferences.setAfterPaste(AfterPaste::pasteAndSend);
    struct Case {
        const char* name;
        quint64 flags;
        bool shift, control;
    };
    for (const Case& c : {Case{"none", 0, false, false}, Case{"shift", keyFlag::shift, true, false},
                          Case{"control", keyFlag::control, false, true},
                          Case{"both", keyFlag::shift | keyFlag::control, true, true}}) {
        SCOPED_TRACE(c.name);
        openSelector(true);
        heldFlags = c.flags;
        drag({10, 10}, {{100, 100}});
        selector.endDrag();
        EXPECT_EQ(selector.releasedWithShift, c.shift);
        EXPECT_EQ(selector.releasedWithControl, c.control);
        settle();
    }

    heldFlags = 0;
    openSelector(true);
    selector.optionChanged(true);
    selector.optionChanged(false);
    EXPECT_TRUE(selector.flipsSend);
    EXPECT_TRUE(selector.currentHint().contains(*optionPart(selector.hintState())));
    EXPECT_TRUE(optionPart(selector.hintState())->lit);
    selector.optionChanged(true);
    selector.optionChanged(false);
    EXPECT_FALSE(selector.flipsSend);

    // Held through the release: flipped once, and the later Alt release does nothing.
    selector.optionChanged(true);
    heldFlags = keyFlag::option;
    drag({10, 10}, {{100, 100}});
    selector.endDrag();
    selector.optionChanged(false);
    EXPECT_TRUE(selector.flipsSend);
    settle();
}

TEST_F(RegionSelectorTest, altDoesNothingWhereSendingCannotBeFlipped)
{
    struct Case {
        const char* name;
        bool windows;
        bool sendOverride;
        bool clipboardOnly;
        AfterPaste afterPaste;
    };
    for (const Case& c : {Case{"no window callback", false, false, false, AfterPaste::choose},
                          Case{"send override", true, true, false, AfterPaste::choose},
                          Case{"clipboard only", true, false, true, AfterPaste::choose},
                          Case{"paste only", true, false, false, AfterPaste::pasteOnly}}) {
        SCOPED_TRACE(c.name);
        overriding = c.sendOverride;
        preferences.setClipboardOnly(c.clipboardOnly);
        preferences.setAfterPaste(c.afterPaste);
        openSelector(c.windows);
        selector.optionChanged(true);
        selector.optionChanged(false);
        EXPECT_FALSE(selector.flipsSend);
        selector.cancel();
        settle();
    }
}

TEST_F(RegionSelectorTest, windowModePicksTheFrontMostPickableWindowUnderThePointer)
{
    const auto own = desktop.workspace().currentApplication();
    const auto back = desktop.windows().open(editor, QRectF(100, 100, 600, 400), QStringLiteral("Back"));
    const auto front = desktop.windows().open(editor, QRectF(200, 150, 300, 200), QStringLiteral("Front"));
    const auto ownPanel = desktop.windows().open(own, QRectF(250, 180, 100, 100), QStringLiteral("Own panel"));
    desktop.windows().open(editor, QRectF(220, 160, 40, 300), QStringLiteral("Too narrow"));
    desktop.windows().open(editor, QRectF(0, 0, 1440, 900), QStringLiteral("Wallpaper"), WindowLayer::desktop);
    WindowInfo faded;
    faded.ownerPid = editor.processIdentifier;
    faded.bounds = QRectF(210, 160, 200, 200);
    faded.alpha = 0.05;
    desktop.windows().open(faded);

    desktop.displays().setMouseLocation({300, 600}); // y up: 300 points below the top edge
    openSelector(true);
    selector.spaceDown();
    ASSERT_TRUE(selector.inWindowMode());
    EXPECT_EQ(selector.hovered(), front.number);
    EXPECT_EQ(selector.currentSelection(), QRectF(200, 900 - 350, 300, 200));
    EXPECT_EQ(selector.currentHint(), windowHint(selector.hintState()));

    selector.hoverWindow({150, 700});
    EXPECT_EQ(selector.hovered(), back.number);
    selector.hoverWindow({1000, 100});
    EXPECT_EQ(selector.hovered(), std::nullopt);
    EXPECT_EQ(selector.currentSelection(), std::nullopt);
    selector.endDrag(); // nothing under the pointer: stays open
    EXPECT_TRUE(selector.isOpen());

    selector.hoverWindow({300, 600});
    selector.beginDrag({300, 600});
    selector.endDrag();
    settle();
    EXPECT_EQ(picked, (PickableWindow{front.number, QRectF(200, 550, 300, 200)}));
    EXPECT_FALSE(finished.has_value());

    // The application's own titled windows may be picked.
    ownTitled = {ownPanel.number};
    desktop.displays().setMouseLocation({300, 650});
    openSelector(true);
    selector.toggleWindowMode();
    EXPECT_EQ(selector.hovered(), ownPanel.number);
    selector.cancel();
    settle();
}

TEST_F(RegionSelectorTest, cancellingByKeyOrChipEndsWithNothingAndDiscardsTheFreeze)
{
    for (const char* way : {"esc", "chip"}) {
        SCOPED_TRACE(way);
        finished.reset();
        freeze.freezeScreens();
        freeze.pendingTask().waitForFinished();
        ASSERT_TRUE(freeze.hasImages());
        openSelector();
        if (QByteArray(way) == "esc") {
            selector.cancel();
        } else {
            OverlayView* view = selector.overlays().first();
            view->grab(); // paints, which places the chips
            ASSERT_TRUE(view->cancelRect().has_value());
            selector.beginDrag(view->cancelRect()->translated(view->screenFrame().topLeft()).topLeft() - QPointF(3, 3));
        }
        EXPECT_FALSE(selector.isOpen());
        settle();
        ASSERT_TRUE(finished.has_value());
        EXPECT_EQ(finished->rect, std::nullopt);
        EXPECT_FALSE(freeze.hasImages());
    }
}

TEST_F(RegionSelectorTest, anAreaKeepsTheFreezeAndAWindowPickDiscardsIt)
{
    desktop.windows().open(editor, QRectF(100, 100, 600, 400), QStringLiteral("Editor"));
    freeze.freezeScreens();
    freeze.pendingTask().waitForFinished();
    openSelector();
    drag({10, 10}, {{100, 100}});
    selector.endDrag();
    settle();
    EXPECT_TRUE(freeze.hasImages());

    desktop.displays().setMouseLocation({300, 600});
    openSelector(true);
    selector.toggleWindowMode();
    selector.endDrag();
    settle();
    EXPECT_TRUE(picked.has_value());
    EXPECT_FALSE(freeze.hasImages());
}

TEST_F(RegionSelectorTest, theChoiceArrivesOnlyAfterTheOverlaysAreGoneAndTheOtherApplicationIsActive)
{
    openSelector();
    ASSERT_EQ(selector.overlays().size(), 2);
    EXPECT_EQ(selector.overlays().at(1)->screenFrame(), QRectF(1440, 0, 1000, 800));
    QList<QPointer<OverlayView>> views;
    for (OverlayView* view : selector.overlays())
        views << view;
    // Opening made this application active; the editor takes 100 ms to come back.
    desktop.apps().bringToFront(desktop.workspace().currentApplication().processIdentifier);
    desktop.apps().setActivationDelay(100ms);

    drag({1500, 100}, {{1600, 300}});
    selector.endDrag();
    EXPECT_FALSE(selector.isOpen());
    advance(60ms);
    EXPECT_FALSE(finished.has_value());
    EXPECT_TRUE(views.first() && views.first()->isVisible());
    advance(60ms);
    settle();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->rect, QRectF(1500, 100, 100, 200));
    EXPECT_EQ(finished->screen->name, QStringLiteral("Side"));
    EXPECT_EQ(desktop.workspace().frontmostApplication()->processIdentifier, editor.processIdentifier);
    ASSERT_TRUE(views.first());
    EXPECT_FALSE(views.first()->isVisible());

    // An application that never takes the activation back holds the overlays 25 checks at most.
    finished.reset();
    openSelector();
    desktop.apps().bringToFront(desktop.workspace().currentApplication().processIdentifier);
    desktop.apps().setActivationDelay(10s);
    selector.cancel();
    advance(480ms);
    EXPECT_FALSE(finished.has_value());
    advance(40ms);
    settle();
    EXPECT_TRUE(finished.has_value());
}

TEST_F(RegionSelectorTest, passiveModeTakesInputFromTheTapAndLeavesActivationAlone)
{
    desktop.displays().setMouseLocation({100, 100});
    selector.prepare();
    ASSERT_TRUE(selector.startTap());
    selector.finish = [this](std::optional<QRectF> rect, std::optional<ScreenInfo> screen) {
        finished = Finished{rect, screen};
    };
    selector.open();
    EXPECT_TRUE(selector.isPassive());
    EXPECT_TRUE(selector.overlays().first()->testAttribute(Qt::WA_TransparentForMouseEvents));
    drag({10, 10}, {{50, 60}});
    selector.endDrag();
    settle();
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(desktop.apps().activationRequests().isEmpty());
    EXPECT_FALSE(selector.isPassive());
}

TEST_F(RegionSelectorTest, theSoundChipCyclesTheRecordingSoundOnlyWhileIdle)
{
    selector.prepare();
    selector.soundPicker = true;
    selector.finish = [](auto, auto) {};
    selector.open();
    selector.cycleSound();
    EXPECT_EQ(preferences.recordingSound(), RecordingSound::microphone);
    EXPECT_TRUE(selector.currentHint().at(1).lit);
    drag({10, 10}, {{50, 60}});
    selector.cycleSound();
    EXPECT_EQ(preferences.recordingSound(), RecordingSound::microphone);
    selector.endDrag();
    settle();
}

TEST_F(RegionSelectorTest, ownMenuClosesOnlyWhenSomethingWasChosen)
{
    openSelector();
    selector.overOwnMenu = true;
    selector.cancel();
    EXPECT_EQ(menusClosed, 0);
    openSelector();
    selector.overOwnMenu = true;
    drag({10, 10}, {{50, 60}});
    selector.endDrag();
    EXPECT_EQ(menusClosed, 1);
    settle();
}

TEST_F(RegionSelectorTest, theOverlayHandsItsPointerAndKeysToTheSelector)
{
    openSelector(true);
    OverlayView* view = selector.overlays().first(); // 1440×900, y down inside the view
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 800));
    QTest::mouseMove(view, QPoint(300, 650));
    EXPECT_EQ(selector.currentSelection(), QRectF(100, 100, 200, 150));
    QKeyEvent repeated(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), true);
    QCoreApplication::sendEvent(view, &repeated);
    QTest::mouseMove(view, QPoint(310, 650));
    EXPECT_EQ(selector.currentSelection(), QRectF(100, 100, 210, 150)); // still resizing, not moving
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(310, 650));
    EXPECT_FALSE(selector.isOpen());
    settle();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->rect, QRectF(100, 100, 210, 150));

    // Motions can be merged away: the release alone says where the drag ends.
    finished.reset();
    openSelector(true);
    view = selector.overlays().first();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(100, 800));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(340, 640));
    settle();
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(finished->rect, QRectF(100, 100, 240, 160));

    for (const char* way : {"esc", "right click"}) {
        SCOPED_TRACE(way);
        finished.reset();
        openSelector(true);
        view = selector.overlays().first();
        if (QByteArray(way) == "esc")
            QTest::keyClick(view, Qt::Key_Escape);
        else
            QTest::mouseClick(view, Qt::RightButton, {}, QPoint(10, 10));
        settle();
        ASSERT_TRUE(finished.has_value());
        EXPECT_EQ(finished->rect, std::nullopt);
    }

    openSelector(true);
    QTest::keyClick(selector.overlays().first(), Qt::Key_Space);
    EXPECT_TRUE(selector.inWindowMode());
    selector.cancel();
    settle();
}

TEST_F(RegionSelectorTest, opensOverTheFrozenPicturesOnceTheFreezeEndsAndShowsTheDestinationLater)
{
    freeze.freezeScreens();
    selector.prepare();
    selector.finish = [](auto, auto) {};
    selector.onWindow = [](auto, auto) {};
    selector.openWhenFrozen();
    EXPECT_TRUE(selector.overlays().isEmpty());
    ASSERT_TRUE(eventually([this] { return selector.overlays().size() == 2; }));
    EXPECT_TRUE(selector.overlays().first()->backdrop.has_value());
    for (const auto& overlay : selector.overlays())
        EXPECT_TRUE(notCapturedWindows().contains(overlay)) << "captures leave the overlays out";

    selector.postDestination([] { return std::optional<QString>(QStringLiteral("Chat")); });
    ASSERT_TRUE(eventually([this] { return selector.destination.has_value(); }));
    EXPECT_EQ(selector.overlays().first()->hint, areaHint(selector.hintState()));
    EXPECT_EQ(selector.overlays().first()->hint->at(1).text, QStringLiteral("to Chat"));
    selector.cancel();
    settle();
}

TEST_F(RegionSelectorTest, keepsItsOverlayWindowsHiddenBetweenSelectionsWithoutTheFrozenPictures)
{
    freeze.freezeScreens();
    selector.prepare();
    selector.finish = [this](auto rect, auto screen) { finished = Finished{rect, screen}; };
    selector.openWhenFrozen();
    ASSERT_TRUE(eventually([this] { return selector.overlays().size() == 2; }));
    QList<QPointer<OverlayView>> first;
    for (OverlayView* view : selector.overlays())
        first << view;
    ASSERT_TRUE(first.first()->backdrop.has_value());
    EXPECT_TRUE(first.first()->kind().opaque) << "a frozen picture covers its screen";

    selector.cancel();
    settle();
    EXPECT_EQ(selector.keptOverlayCount(), 2);
    for (const auto& view : first) {
        ASSERT_TRUE(view);
        EXPECT_FALSE(view->isVisible());
        EXPECT_FALSE(view->backdrop.has_value()) << "a hidden window holds no screen of pixels";
        ASSERT_TRUE(view->backingStore());
        EXPECT_EQ(view->backingStore()->size(), view->size()) << "its buffer waits for a selection soon after";
        EXPECT_FALSE(view->selection.has_value());
    }
    desktop.time().advance(OverlayWindows::bufferRest);
    for (const auto& view : first)
        EXPECT_LE(view->backingStore()->size().width(), 1) << "after a rest, no buffer of its screen's size";

    // Without a frozen picture the overlay is clear: windows of the other kind are made anew.
    openSelector();
    ASSERT_EQ(selector.overlays().size(), 2);
    EXPECT_FALSE(selector.overlays().first()->kind().opaque);
    EXPECT_NE(selector.overlays().first(), first.first().data());
    EXPECT_FALSE(first.first()) << "a window that no selection takes is closed";
    const QList<OverlayView*> clear = selector.overlays();
    drag({100, 100}, {{300, 250}});
    selector.endDrag();
    settle();
    ASSERT_TRUE(finished.has_value());

    // The next selection takes the same windows, shown again over the same screens.
    openSelector();
    EXPECT_EQ(selector.overlays(), clear);
    EXPECT_EQ(selector.keptOverlayCount(), 0);
    for (OverlayView* view : selector.overlays()) {
        EXPECT_TRUE(view->isVisible());
        EXPECT_FALSE(view->selection.has_value()) << "the last drag does not show again";
        EXPECT_TRUE(eventually([view] { return view->backingStore()->size() == view->size(); }))
            << "painted whole again";
    }
    EXPECT_TRUE(notCapturedWindows().contains(selector.overlays().first()));
    selector.cancel();
    settle();

    // A screen that went away loses its window.
    desktop.displays().setScreens({{QStringLiteral("Main"), QRectF(0, 0, 1440, 900), {}, 2.0}});
    openSelector();
    ASSERT_EQ(selector.overlays().size(), 1);
    EXPECT_EQ(selector.overlays().first(), clear.first());
    EXPECT_EQ(selector.keptOverlayCount(), 0);
    selector.cancel();
    settle();
}

TEST_F(RegionSelectorTest, whereNothingCompositesTheOverlayOpensOverAFrozenPictureOfTheScreens)
{
    pictures().setShowsTranslucency(false);
    openSelector();
    EXPECT_TRUE(selector.overlays().isEmpty()) << "a clear overlay would show black";
    // Meanwhile the windows that will show the pictures get ready, hidden: made, with their
    // buffer at their screen's size and their hint line.
    QList<OverlayView*> readied;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (auto* view = dynamic_cast<OverlayView*>(window))
            readied << view;
    ASSERT_EQ(readied.size(), 2);
    EXPECT_EQ(selector.keptOverlayCount(), 2);
    for (OverlayView* view : readied) {
        EXPECT_FALSE(view->isVisible());
        EXPECT_TRUE(view->kind().opaque);
        EXPECT_TRUE(view->testAttribute(Qt::WA_WState_Created));
        ASSERT_TRUE(view->backingStore());
        EXPECT_EQ(view->backingStore()->size(), view->size());
        EXPECT_EQ(view->hint, areaHint(selector.hintState()));
    }
    ASSERT_TRUE(eventually([this] { return selector.overlays().size() == 2; }));
    const QList<OverlayView*> shown = selector.overlays();
    EXPECT_EQ(QSet<OverlayView*>(shown.cbegin(), shown.cend()), QSet<OverlayView*>(readied.cbegin(), readied.cend()))
        << "the readied windows are the ones that show";
    for (OverlayView* view : selector.overlays()) {
        EXPECT_TRUE(view->kind().opaque);
        ASSERT_TRUE(view->backdrop.has_value());
    }
    EXPECT_EQ(opaque(*selector.overlays().first()->backdrop).copy(0, 0, 4, 4), expectedPattern(QRect(0, 0, 4, 4)));

    // The area comes from the picture the user saw.
    drag({100, 100}, {{300, 250}});
    selector.endDrag();
    settle();
    ASSERT_TRUE(finished.has_value());
    EXPECT_TRUE(freeze.hasImages());
    freeze.discard();

    // A freeze that gets no picture still opens the selector, once.
    pictures().failCapturesOf(displayNumberOf(QStringLiteral("Main")));
    pictures().failCapturesOf(displayNumberOf(QStringLiteral("Side")));
    openSelector();
    ASSERT_TRUE(eventually([this] { return selector.overlays().size() == 2; }));
    EXPECT_FALSE(selector.overlays().first()->backdrop.has_value());
    selector.cancel();
    settle();

    // A cancel while the freeze runs opens nothing.
    pictures().failCapturesOf(displayNumberOf(QStringLiteral("Main")), false);
    pictures().failCapturesOf(displayNumberOf(QStringLiteral("Side")), false);
    openSelector();
    selector.cancel();
    backgroundPool().waitForDone();
    settle();
    EXPECT_TRUE(selector.overlays().isEmpty());
    EXPECT_FALSE(selector.isOpen());
}

} // namespace
} // namespace quorvel::test
