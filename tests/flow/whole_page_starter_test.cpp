#include "flow/whole_page_starter.h"
#include "capture_starter_fixture.h"
#include "panels/controls/styled_button.h"
#include "platform/sim/sim_event_poster.h"
#include "platform/sim/sim_input_monitor.h"
#include "review/page/long_shot_model.h"
#include "review/page/long_shot_view.h"

#include <deque>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;
using Stage = ScrollingCapture::Stage;
using Kind = Stage::Kind;

const QRectF pageArea(100, 100, 600, 380); // the editor's window, y up
const QPointF pointerAtStart(400, 300);

// What the scripted capture does once it runs.
struct PageScript {
    QList<Stage> stages{{Kind::toTop}, {Kind::taking, 1}, {Kind::taking, 2}};
    std::optional<CaptureFailure> failure;
    bool stopped = false; // ends as a stopped capture gives: no picture
};

// The whole-page starter beside the screenshot starter. Its lookup and capture are
// scripted, and its background work is held until the test runs it, as a thread would.
class WholePageFlowTest : public CaptureStarterTest {
protected:
    WholePageFlowTest()
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        desktop.displays().setMouseLocation(pointerAtStart);
        pages.connectTo(connected);
        flow.setStarters(connected);
        flow.routeSteps().showAfterCaptureBar = [this](const Payload& payload, auto, const auto&) {
            delivered = payload;
            calls << QStringLiteral("showAfterCaptureBar");
        };
    }

    // Runs the work held for the background, oldest first, then lets the main loop answer.
    void runBackground()
    {
        do {
            while (!background.empty()) {
                auto work = std::move(background.front());
                background.pop_front();
                work();
            }
            settle();
        } while (!background.empty());
    }
    // From the action to the capture running in the front window's page.
    void startInPage()
    {
        runAction(AppAction::longScreenshot);
        desktop.time().advance(WholePageStarter::lookupDelay);
        runBackground(); // the lookup, then the capture
    }
    QList<sim::SimEventPoster::Posted> warps() const
    {
        QList<sim::SimEventPoster::Posted> all;
        for (const auto& event : desktop.syntheticInput().posted())
            if (event.kind == sim::SimEventPoster::Posted::Kind::warp)
                all.append(event);
        return all;
    }
    // Where the pointer was put back, in the poster's top-left coordinates.
    static QPointF pointerHome() { return {pointerAtStart.x(), 900 - pointerAtStart.y()}; }

    std::deque<std::function<void()>> background;
    std::optional<PageMover> found = [] {
        PageMover mover;
        mover.area = pageArea;
        mover.rest = pageArea.center();
        return mover;
    }();
    PageScript script;
    QList<QRectF> captured; // the areas the capture was asked to take
    QStringList names; // what the namer gave for one picture and for a second part
    bool stopSeen = false;
    std::function<void()> whileTaking; // runs while the capture runs

    WholePageStarter pages{WholePageServices{
        flow, desktop, desktop.accessibility(), desktop.eventPoster(), preferences, selector, context,
        [this](SelectorOpening opening) { starter.openSelector(std::move(opening)); }, PageLink::BrowserPageReader{},
        [this](std::function<void()> work) { background.push_back(std::move(work)); },
        [this](qint32 processID, PageControls&) {
            EXPECT_EQ(processID, editor.processIdentifier);
            return found;
        },
        [this](const ScrollingCapture::Run& request) -> CaptureResult<std::optional<Payload>> {
            captured.append(request.mover.area);
            EXPECT_EQ(request.mover.rest, request.mover.area.center());
            for (const Stage& stage : script.stages)
                request.setStage(stage);
            if (whileTaking)
                whileTaking();
            names = {request.naming(std::nullopt), request.naming(PieceNumber{2, 3})};
            stopSeen = request.stop.requested;
            if (script.failure)
                return *script.failure;
            if (script.stopped || request.stop.requested)
                return std::optional<Payload>();
            return std::optional<Payload>(Payload::Image{QByteArray("png"), QSizeF(600, 2000), names.first()});
        }}};
};

TEST_F(WholePageFlowTest, findsThePageInTheFrontWindowAndSendsItsPicture)
{
    desktop.time().setCurrentDateTime(QDateTime(QDate(2026, 5, 4), QTime(13, 7, 9)));
    runAction(AppAction::longScreenshot);
    QPointer<FloatingPanel> panel = pages.panel();
    ASSERT_TRUE(panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(pages.model()->stage(), Stage{Kind::finding});
    EXPECT_TRUE(pages.wholePageStop());
    desktop.time().advance(WholePageStarter::lookupDelay - 1ms);
    EXPECT_TRUE(background.empty()) << "the window is read once it has settled";
    desktop.time().advance(1ms);
    runBackground();

    EXPECT_EQ(captured, QList<QRectF>{pageArea});
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")});
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Quorvel Editor 2026-05-04 13.07.09"),
                           QStringLiteral("Quorvel Editor 2026-05-04 13.07.09 2 of 3")}));
    EXPECT_FALSE(pages.wholePageStop()) << "a new capture may start";
    ASSERT_FALSE(warps().isEmpty());
    EXPECT_EQ(warps().last().point, pointerHome());
    settle();
    EXPECT_FALSE(panel && panel->isVisible());
}

TEST_F(WholePageFlowTest, aStoppedCaptureEndsQuietlyAFailureSaysSoAndACutPageKeepsItsPanel)
{
    struct Case {
        const char* name;
        PageScript script;
        QStringList calls;
        QString result;
        std::chrono::milliseconds panelFor;
    };
    const QList<Case> cases{
        {"picture", {}, {QStringLiteral("showAfterCaptureBar")}, {}, 0ms},
        {"cut at the limit",
         {{{Kind::toTop}, {Kind::taking, 1}, {Kind::taking, 15}, {Kind::cut, 15}}, {}, false},
         {QStringLiteral("showAfterCaptureBar")},
         {},
         4000ms},
        {"stopped", {{{Kind::toTop}}, {}, true}, {}, {}, 0ms},
        {"failed",
         {{{Kind::toTop}}, CaptureFailure(CaptureError::displayUnavailable), false},
         {},
         QStringLiteral("Capture failed"),
         0ms},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        flow.closeResult();
        script = c.script;
        runAction(AppAction::longScreenshot, kept<PaletteModel>());
        QPointer<FloatingPanel> panel = pages.panel();
        QPointer<LongShotModel> model = pages.model();
        desktop.time().advance(WholePageStarter::lookupDelay);
        runBackground();
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(resultView() ? resultView()->fields().title : QString(), c.result);
        EXPECT_FALSE(flow.routing().afterModel) << "taken by the bar, or dropped with the capture";
        EXPECT_FALSE(pages.wholePageStop());
        if (c.panelFor > 0ms) {
            ASSERT_TRUE(model);
            EXPECT_EQ(model->stage(), (Stage{Kind::cut, 15}));
            desktop.time().advance(c.panelFor - 1ms);
            EXPECT_TRUE(panel && panel->isVisible()) << "the cut stage stays in view";
            desktop.time().advance(1ms);
        }
        EXPECT_FALSE(panel && panel->isVisible());
        dropClosedPanels();
    }
}

TEST_F(WholePageFlowTest, escapeInAnyApplicationAndTheStopButtonStopTheCapture)
{
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "Stop button" : "Esc");
        calls.clear();
        whileTaking = [this, byButton] {
            settle(); // the stages reach the panel
            if (byButton) {
                auto* view = pages.panel()->findChild<LongShotView*>();
                view->stopButton()->click();
            } else {
                desktop.otherApplicationsInput().pressKeyElsewhere(0); // another key does nothing
                EXPECT_FALSE(pages.wholePageStop()->requested.load());
                desktop.otherApplicationsInput().pressKeyElsewhere(InputMonitor::escapeKeyCode);
            }
        };
        QPointer<FloatingPanel> panel;
        runAction(AppAction::longScreenshot);
        panel = pages.panel();
        desktop.time().advance(WholePageStarter::lookupDelay);
        runBackground();
        EXPECT_TRUE(stopSeen);
        EXPECT_TRUE(calls.isEmpty());
        EXPECT_FALSE(resultView());
        EXPECT_FALSE(panel && panel->isVisible());
        EXPECT_FALSE(pages.wholePageStop());
    }
    // The key monitor is gone with the capture: Esc later stops nothing and breaks nothing.
    desktop.otherApplicationsInput().pressKeyElsewhere(InputMonitor::escapeKeyCode);
}

TEST_F(WholePageFlowTest, aCaptureStoppedDuringTheLookupIsEndedAndNeverStarted)
{
    runAction(AppAction::longScreenshot, kept<PaletteModel>());
    desktop.time().advance(WholePageStarter::lookupDelay);
    desktop.otherApplicationsInput().pressKeyElsewhere(InputMonitor::escapeKeyCode);
    runBackground(); // the lookup finds the page anyway
    EXPECT_TRUE(captured.isEmpty());
    EXPECT_TRUE(background.empty());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(flow.routing().afterModel);
    EXPECT_FALSE(pages.wholePageStop());

    startInPage();
    EXPECT_EQ(captured.size(), 1) << "the next capture starts as usual";
}

TEST_F(WholePageFlowTest, withoutAPageInTheFrontWindowTheUserDragsOverIt)
{
    found.reset();
    runAction(AppAction::longScreenshot);
    QPointer<FloatingPanel> panel = pages.panel();
    desktop.time().advance(WholePageStarter::lookupDelay);
    runBackground();
    ASSERT_FALSE(warps().isEmpty());
    EXPECT_EQ(warps().last().point, pointerHome()) << "the pointer goes back first";
    ASSERT_TRUE(selector.isOpen());
    EXPECT_EQ(selector.dragPrompt, QStringLiteral("Drag over the part that scrolls"));
    EXPECT_FALSE(selector.onWindow);
    EXPECT_FALSE(panel->isVisible()) << "out of the way while dragging";

    const QRectF dragged(300, 200, 400, 300);
    dragArea(dragged);
    settle();
    EXPECT_TRUE(panel->isVisible());
    runBackground();
    EXPECT_EQ(captured, QList<QRectF>{dragged});
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")});

    // Cancelling the choice ends the capture without a panel.
    calls.clear();
    runAction(AppAction::longScreenshot);
    panel = pages.panel();
    desktop.time().advance(WholePageStarter::lookupDelay);
    runBackground();
    selector.cancel();
    settle();
    EXPECT_FALSE(pages.wholePageStop());
    EXPECT_FALSE(panel && panel->isVisible());
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(WholePageFlowTest, refusesWhileRecordingWithoutAccessibilityAndDuringACapture)
{
    flow.setRecorder(kept<AreaRecorder>());
    runAction(AppAction::longScreenshot);
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("A recording is running"));
    EXPECT_FALSE(pages.panel());
    flow.setRecorder(nullptr);

    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::denied);
    runAction(AppAction::longScreenshot);
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Quorvel can't scroll yet"));
    EXPECT_FALSE(pages.panel());
    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);

    runAction(AppAction::longScreenshot);
    FloatingPanel* first = pages.panel();
    runAction(AppAction::longScreenshot);
    EXPECT_EQ(pages.panel(), first) << "a second start leaves the running one alone";
    desktop.time().advance(WholePageStarter::lookupDelay);
    runBackground();
    EXPECT_EQ(captured.size(), 1);
}

// Another send during the capture would paste into the agent's window, or show a panel, over
// the page while it scrolls; it is refused with a word, while the Send list still opens.
TEST_F(WholePageFlowTest, otherSendsDuringTheCaptureAreRefusedAndTheSendListStillOpens)
{
    QStringList started;
    connected.takeClipboard = [&] { started << QStringLiteral("takeClipboard"); };
    connected.takeSelection = [&](bool) { started << QStringLiteral("takeSelection"); };
    connected.openSendList = [&] { started << QStringLiteral("openSendList"); };
    flow.setStarters(connected);
    std::optional<QString> toldWhileTaking;
    whileTaking = [&] {
        runAction(AppAction::clipboard);
        runAction(AppAction::selection);
        runAction(AppAction::palette);
        if (resultView())
            toldWhileTaking = resultView()->fields().title;
    };
    startInPage();

    EXPECT_EQ(started, QStringList{QStringLiteral("openSendList")});
    EXPECT_EQ(toldWhileTaking, QStringLiteral("A whole page is being captured"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")}) << "only the page went";

    runAction(AppAction::clipboard);
    EXPECT_EQ(started, (QStringList{QStringLiteral("openSendList"), QStringLiteral("takeClipboard")}))
        << "once the page is back, sends go again";
}

} // namespace
} // namespace quorvel::test
