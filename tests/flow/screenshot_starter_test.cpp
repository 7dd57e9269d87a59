#include "flow/screenshot_starter.h"
#include "capture/capture_context.h"
#include "capture/screen_freeze.h"
#include "capture/selector/region_selector.h"
#include "capture/shareable_content.h"
#include "capture/text/redactor.h"
#include "flow_fixture.h"
#include "platform/key_codes.h"
#include "platform/sim/sim_permissions.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

namespace quorvel::test {
namespace {

const QString claude = QStringLiteral("com.anthropic.claudefordesktop");

// An object the flow only keeps, never looks into.
template <typename Kept> std::shared_ptr<Kept> kept()
{
    auto holder = std::make_shared<std::max_align_t>();
    return std::shared_ptr<Kept>(holder, reinterpret_cast<Kept*>(holder.get()));
}

// A flow whose screenshot starter works on the simulated desktop: one 1440×900 screen, the
// editor in front with one window, Claude as the usual agent.
class ScreenshotStarterTest : public FlowTest {
protected:
    ScreenshotStarterTest()
    {
        desktop.displays().setScreens({{QStringLiteral("Main"), QRectF(0, 0, 1440, 900), {}, 2.0}});
        desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::granted);
        desktop.apps().launch(claude, QStringLiteral("Claude"));
        editor = desktop.apps().launch(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
        editorWindow = desktop.windows().open(editor, QRectF(100, 100, 600, 400), QStringLiteral("notes.txt"));
        desktop.apps().bringToFront(editor.processIdentifier);
        desktop.defaults().set(QStringLiteral("lastAgentID"), claude);
        registry.refresh();
        preferences.setAfterPaste(AfterPaste::pasteAndSend);
        preferences.setAskInOtherAgent(false);

        Starters connected;
        starter.connectTo(connected);
        flow.setStarters(std::move(connected));

        RouteSteps& steps = flow.routeSteps();
        steps.handOff = [this](const Payload& payload, const std::optional<AgentTarget>& target, const auto&,
                               bool send) {
            delivered = payload;
            calls << QStringLiteral("handOff(%1, send %2)")
                         .arg(target ? target->name : QString(), send ? QStringLiteral("on") : QStringLiteral("off"));
        };
        steps.showPreview = [this](const Payload& payload, const AgentTarget& target, const auto&) {
            delivered = payload;
            calls << QStringLiteral("showPreview(%1)").arg(target.name);
        };
        steps.showMarkup = [this](const Payload& payload, const auto&, auto, auto) {
            delivered = payload;
            calls << QStringLiteral("showMarkup");
        };
        steps.showHandoffOutcome = [this](const HandoffReport& report) {
            delivered = report.payload;
            calls << (std::holds_alternative<DeliveryOutcome::Copied>(report.outcome.value) ? QStringLiteral("copied")
                                                                                            : QStringLiteral("failed"));
        };
    }

    // The content prefetched for a selection may still be on its way.
    ~ScreenshotStarterTest() override { QThreadPool::globalInstance()->waitForDone(); }

    void runScreenshot(AppAction action = AppAction::screenshot)
    {
        RunRequest request;
        request.action = action;
        request.source = QStringLiteral("shortcut");
        flow.run(request);
    }

    // Drags out an area (y up) and lets go with `flags` held.
    void dragArea(QRectF area, quint64 flags = 0)
    {
        held = flags;
        selector.beginDrag(area.topLeft());
        selector.continueDrag(area.bottomRight());
        selector.endDrag();
        held = 0;
    }

    // Runs the main loop until something was handed on; false after 5 seconds.
    bool waitForCall()
    {
        QElapsedTimer clock;
        clock.start();
        while (calls.isEmpty() && !resultView()) {
            if (clock.elapsed() > 5000)
                return false;
            settle();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::yieldCurrentThread();
        }
        return true;
    }

    quint64 held = 0;
    bool ownMenu = false;
    RunningApplication editor;
    WindowInfo editorWindow;
    ShareableContentCache cache{desktop.screenCapture(), desktop.scheduler()};
    CaptureContext context{desktop.screenCapture(), cache,
                           desktop.screens(),       desktop.scheduler(),
                           [] { return false; },    [] { return QSet<quint32>{}; }};
    ScreenFreeze freeze{context};
    RegionSelector selector{SelectorServices{context, freeze, desktop.workspace(), desktop.windowList(), preferences,
                                             desktop.inputGrab(), [this] { return held; }, [] { return false; },
                                             [] { return QSet<quint32>{}; }, [] {}}};
    Redactor redactor{desktop.textRecognizer(), [] { return false; }};
    ScreenshotStarter starter{ScreenshotServices{flow,
                                                 desktop,
                                                 preferences,
                                                 selector,
                                                 freeze,
                                                 context,
                                                 redactor,
                                                 timing,
                                                 PageLink::BrowserPageReader{},
                                                 [this] { return ownMenu; },
                                                 {}}};
    QStringList calls;
    std::optional<Payload> delivered;
};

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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ownMenu = c.ownMenu;
        std::optional<WindowInfo> menu;
        if (c.otherMenu)
            menu = desktop.windows().open(editor, QRectF(120, 120, 200, 300), std::nullopt, WindowLayer::popUpMenu);
        desktop.grabs().setHeldElsewhere(c.tapRefused);
        starter.start(false, false);
        settle();
        QCoreApplication::processEvents();
        EXPECT_TRUE(selector.isOpen());
        EXPECT_EQ(selector.isPassive(), c.passive);
        EXPECT_EQ(selector.overOwnMenu, c.overOwnMenu);
        freeze.pendingTask().waitForFinished();
        EXPECT_EQ(freeze.hasImages(), c.frozen);
        selector.cancel();
        settle();
        if (menu)
            desktop.windows().close(menu->number);
        freeze.discard();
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
        runScreenshot(c.action);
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
    runScreenshot();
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

    runScreenshot();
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
    runScreenshot(AppAction::window);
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
    runScreenshot(AppAction::window);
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
    RunRequest request;
    request.action = AppAction::screenshot;
    request.after = kept<PaletteModel>();
    flow.run(request);
    selector.cancel();
    settle();
    EXPECT_FALSE(flow.routing().afterModel);
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(ScreenshotStarterTest, withThePreviewOnThePreviewIsAskedForInstead)
{
    preferences.setPreview(PreviewKind::screenshot, true);
    runScreenshot();
    dragArea(area);
    settle();
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("showPreview(Claude)")});
}

} // namespace
} // namespace quorvel::test
