#include "capture_starter_fixture.h"
#include "platform/key_codes.h"

namespace quorvel::test {
namespace {

using ScreenshotStarterTest = CaptureStarterTest;

const QRectF area(200, 400, 300, 200); // over the editor's window

TEST_F(ScreenshotStarterTest, refusesInOrderAndIgnoresASecondPress)
{
    flow.setRecorder(kept<AreaRecorder>());
    desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::denied);
    starter.start(false, false);
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("A recording is running"));
    EXPECT_FALSE(selector.isOpen());

    flow.setRecorder(nullptr);
    starter.start(false, false);
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Allow Screen Recording"));
    EXPECT_FALSE(selector.isOpen());

    desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::granted);
    starter.start(false, false);
    EXPECT_EQ(resultView(), nullptr) << "leftover panels are closed";
    ASSERT_TRUE(selector.isOpen());
    EXPECT_TRUE(selector.markupHint);
    selector.toggleWindowMode();
    starter.start(false, true);
    EXPECT_TRUE(selector.inWindowMode()) << "a second press leaves the open selector alone";
    EXPECT_TRUE(selector.markupHint);
    selector.cancel();
    settle();
}

TEST_F(ScreenshotStarterTest, opensSoThatAnOpenMenuStaysVisible)
{
    struct Case {
        const char* name;
        bool ownMenu;
        bool otherMenu;
        bool tapRefused;
        bool passive;
        bool overOwnMenu;
        bool frozen;
    };
    const QList<Case> cases = {
        {"own tray menu", true, false, false, true, true, true},
        {"another application's menu", false, true, false, true, false, false},
        {"another menu, no tap: frozen first", false, true, true, false, false, true},
        {"no menu", false, false, false, false, false, false},
    };
    for (const bool composited : {true, false}) {
        // Without a compositor every overlay shows a picture of the screens, menu or not.
        desktop.screenPictures().setShowsTranslucency(composited);
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (composited ? ", composited" : ", nothing composites"));
            ownMenu = c.ownMenu;
            std::optional<WindowInfo> menu;
            if (c.otherMenu)
                menu = desktop.windows().open(editor, QRectF(120, 120, 200, 300), std::nullopt, WindowLayer::popUpMenu);
            desktop.grabs().setHeldElsewhere(c.tapRefused);
            const int asked = desktop.screenPictures().shareableContentRequests();
            starter.start(false, false);
            settle();
            QCoreApplication::processEvents();
            EXPECT_TRUE(selector.isOpen());
            EXPECT_EQ(selector.isPassive(), c.passive);
            EXPECT_EQ(selector.overOwnMenu, c.overOwnMenu);
            freeze.pendingTask().waitForFinished();
            EXPECT_EQ(freeze.hasImages(), c.frozen || !composited);
            // Besides the content fetched ahead for the capture, each freeze lists it once: a
            // second freeze would leave the first's pictures unused, and the overlay that
            // waited for them without a picture. The fetch ahead runs in the background.
            const int requests = 1 + ((c.frozen || !composited) ? 1 : 0);
            waitUntil([&] { return desktop.screenPictures().shareableContentRequests() - asked >= requests; });
            EXPECT_EQ(desktop.screenPictures().shareableContentRequests() - asked, requests);
            if (!composited) {
                ASSERT_TRUE(waitUntil([this] { return !selector.overlays().isEmpty(); }));
                for (const OverlayView* view : selector.overlays())
                    EXPECT_TRUE(view->backdrop.has_value()) << "an overlay without a picture shows black";
            }
            selector.cancel();
            settle();
            if (menu)
                desktop.windows().close(menu->number);
            freeze.discard();
        }
    }
}

TEST_F(ScreenshotStarterTest, releaseFlagsDecideWhereThePictureGoes)
{
    struct Case {
        const char* name;
        AppAction action;
        quint64 flags;
        const char* call;
        bool afterModelKept;
    };
    const QList<Case> cases = {
        {"plain", AppAction::screenshot, 0, "handOff(Claude, send on)", true},
        {"Control copies only", AppAction::screenshot, keyFlag::control, "copied", false},
        {"Shift marks up", AppAction::screenshot, keyFlag::shift, "showMarkup", true},
        {"the marked-up action marks up without Shift", AppAction::screenshotMarkup, 0, "showMarkup", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        runAction(c.action);
        ASSERT_TRUE(selector.isOpen());
        dragArea(area, c.flags);
        settle();
        // The next selection starts before the capture is in and clears the selector's own
        // flags; the capture keeps the ones it was released with.
        selector.prepare();
        ASSERT_TRUE(waitForCall());
        EXPECT_EQ(calls, QStringList{QString::fromUtf8(c.call)});
        EXPECT_EQ(flow.routing().afterRect, area);
        ASSERT_TRUE(flow.routing().flight);
        EXPECT_EQ(flow.routing().flight->area, area);
        EXPECT_EQ(flow.routing().flight->at, desktop.scheduler().now());
    }
}

TEST_F(ScreenshotStarterTest, theFlippedSendFollowsThePicture)
{
    runAction(AppAction::screenshot);
    selector.optionChanged(true);
    selector.optionChanged(false);
    dragArea(area);
    settle();
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send off)")});
}

TEST_F(ScreenshotStarterTest, picturesAreNamedAfterTheirSource)
{
    const QDateTime date(QDate(2026, 3, 4), QTime(5, 6, 7));
    EXPECT_EQ(ScreenshotStarter::pictureName(QStringLiteral("Editor"), date),
              QStringLiteral("Quorvel Editor 2026-03-04 05.06.07"));
    EXPECT_EQ(ScreenshotStarter::pictureName(std::nullopt, date), QStringLiteral("Quorvel 2026-03-04 05.06.07"));
    EXPECT_EQ(ScreenshotStarter::pictureName(QStringLiteral("///"), date),
              QStringLiteral("Quorvel 2026-03-04 05.06.07"));

    runAction(AppAction::screenshot);
    dragArea(area);
    settle();
    ASSERT_TRUE(waitForCall());
    ASSERT_TRUE(delivered);
    const auto& image = std::get<Payload::Image>(delivered->value());
    ASSERT_TRUE(image.name);
    EXPECT_TRUE(image.name->startsWith(QStringLiteral("Quorvel Editor 20"))) << image.name->toStdString();
    EXPECT_EQ(image.pixelSize, QSizeF(600, 400)) << "the area at the screen's two pixels per point";
}

TEST_F(ScreenshotStarterTest, aWindowThatIsGoneShowsTheNoWindowPanel)
{
    runAction(AppAction::window);
    ASSERT_TRUE(selector.inWindowMode());
    const auto onWindow = selector.onWindow;
    selector.cancel();
    settle();
    onWindow(4242, QRectF(0, 0, 100, 100));
    ASSERT_TRUE(waitForCall());
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Capture failed"));
    EXPECT_EQ(resultView()->fields().message, message(CaptureError::noWindow));
}

TEST_F(ScreenshotStarterTest, aPickedWindowIsPicturedAlone)
{
    runAction(AppAction::window);
    const auto onWindow = selector.onWindow;
    ASSERT_TRUE(onWindow);
    selector.cancel();
    settle();
    onWindow(editorWindow.number, QRectF());
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")});
    const auto& image = std::get<Payload::Image>(delivered->value());
    EXPECT_EQ(image.pixelSize, QSizeF(1200, 800));
    EXPECT_TRUE(image.name->startsWith(QStringLiteral("Quorvel Editor 20")));
}

TEST_F(ScreenshotStarterTest, cancellingTheSelectionDropsTheAfterCaptureBar)
{
    runAction(AppAction::screenshot, kept<PaletteModel>());
    selector.cancel();
    settle();
    EXPECT_FALSE(flow.routing().afterModel);
    EXPECT_TRUE(calls.isEmpty());
}

// A capture that a link asked to be shown first owes a preview; a selection let go, by
// whichever action opened it, takes that debt with it, and the user's own next screenshot
// goes straight to its agent.
TEST_F(ScreenshotStarterTest, aSelectionLetGoTakesThePreviewItsLinkOwedWithIt)
{
    for (const AppAction action : {AppAction::screenshot, AppAction::window}) {
        SCOPED_TRACE(rawValue(action).toStdString());
        calls.clear();
        RunRequest fromLink;
        fromLink.action = action;
        fromLink.source = QStringLiteral("link");
        fromLink.send = false;
        fromLink.confirmBeforeSending = true;
        flow.run(fromLink);
        ASSERT_TRUE(selector.isOpen());
        selector.cancel();
        settle();
        EXPECT_EQ(flow.routing().unconfirmedCaptures, 0);

        runAction(AppAction::screenshot);
        ASSERT_TRUE(selector.isOpen());
        dragArea(area);
        settle();
        ASSERT_TRUE(waitForCall());
        EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")});
    }
}

TEST_F(ScreenshotStarterTest, withThePreviewOnThePreviewIsAskedForInstead)
{
    preferences.setPreview(PreviewKind::screenshot, true);
    runAction(AppAction::screenshot);
    dragArea(area);
    settle();
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("showPreview(Claude)")});
}

TEST_F(ScreenshotStarterTest, withCoveringOnTheFrozenAreaIsReadWhileItIsDraggedAndNotAgainAtTheRelease)
{
    hidePrivateDetails = true;
    // Without a compositor the selector freezes the screens and shows their pictures.
    desktop.screenPictures().setShowsTranslucency(false);
    auto& reader = desktop.textReader();
    reader.setLinesOfAnyPicture(
        {RecognizedLine{QStringLiteral("jan@example.com"), 0.9f, QRectF(0.1, 0.4, 0.5, 0.2), {}}});

    runAction(AppAction::screenshot);
    ASSERT_TRUE(waitUntil([this] { return !selector.overlays().isEmpty(); }));
    selector.beginDrag(area.topLeft());
    selector.continueDrag(area.center());
    selector.continueDrag(area.bottomRight());
    const QSize finalPicture = (area.size() * 2).toSize(); // the screen's scale is 2
    ASSERT_TRUE(waitUntil([&reader, finalPicture] { return reader.lastPicture().size() == finalPicture; }))
        << "the area is read while the button is still down";
    EXPECT_FALSE(reader.lastOptions()->languageCorrection) << "read as covering reads it";
    const int readWhileDragging = reader.recognitionCount();
    selector.endDrag();
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(reader.recognitionCount(), readWhileDragging) << "nothing is left to read at the release";
    ASSERT_TRUE(delivered);
    const auto covered = redactor.lastCovered();
    ASSERT_TRUE(covered) << "the address read ahead is covered";
    EXPECT_EQ(std::get<Payload::Image>(delivered->value()).png, covered->png);

    // With covering off, nothing is read, while dragging or after.
    hidePrivateDetails = false;
    calls.clear();
    delivered.reset();
    runAction(AppAction::screenshot);
    ASSERT_TRUE(waitUntil([this] { return !selector.overlays().isEmpty(); }));
    dragArea(area.translated(10, 10));
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(reader.recognitionCount(), readWhileDragging);
}

} // namespace
} // namespace quorvel::test
