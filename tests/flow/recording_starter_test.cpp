#include "flow/recording_starter.h"
#include "capture_starter_fixture.h"
#include "model/history/handoffs_folder.h"
#include "platform/sim/sim_audio_input.h"
#include "platform/sim/sim_screen_recorder.h"
#include "review/recording/recording_model.h"
#include "review/recording/recording_view.h"
#include "review/status_symbols.h"
#include "support/file_mode.h"

#include <QFileInfo>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

const QRectF recordedArea(200, 300, 400, 240); // over the editor's window, y up

// The recording starter beside the screenshot starter, opening the selector through it.
// The recorder's start is held until the test lets it run, as the thread pool would run it.
class RecordingFlowTest : public CaptureStarterTest {
protected:
    RecordingFlowTest()
    {
        // The handoffs folder belongs to the test process: what earlier tests left there
        // must not count as this test's movies.
        QDir(HandoffsFolder::url().toLocalFile()).removeRecursively();
        recordings.connectTo(connected);
        flow.setStarters(connected);
        RouteSteps& steps = flow.routeSteps();
        steps.showAfterCaptureBar = [this](const Payload& payload, auto, const auto&) {
            delivered = payload;
            calls << QStringLiteral("showAfterCaptureBar");
            unasked << flow.routing().arrivesUnasked;
        };
        auto preview = steps.showPreview;
        steps.showPreview = [this, preview](const Payload& payload, const PreviewOpening& opening,
                                            const RouteSteps::Source& source) {
            unasked << flow.routing().arrivesUnasked;
            preview(payload, opening, source);
        };
        auto handOff = steps.handOff;
        steps.handOff = [this, handOff](const Payload& payload, const std::optional<AgentTarget>& target,
                                        const RouteSteps::Source& source, bool send) {
            unasked << flow.routing().arrivesUnasked;
            handOff(payload, target, source, send);
        };
        desktop.time().setCurrentDateTime(QDateTime(QDate(2026, 5, 4), QTime(13, 7, 9)));
    }
    ~RecordingFlowTest() override { HandoffsFolder::removeAll(); }

    // Runs the record action and drags out the area; the start is then held.
    void chooseArea(std::shared_ptr<PaletteModel> after = nullptr)
    {
        runAction(AppAction::record, std::move(after));
        ASSERT_TRUE(selector.isOpen());
        dragArea(recordedArea);
        settle();
    }
    // Lets the held start run and come back.
    void letStartRun()
    {
        ASSERT_TRUE(heldStart) << "a start is held";
        auto [work, done] = std::move(*heldStart);
        heldStart.reset();
        done(work());
        settle();
    }
    void record()
    {
        chooseArea();
        letStartRun();
    }
    RecordingModel* model() const { return recordings.sessionModel(); }
    RecordingView* view()
    {
        FloatingPanel* panel = flow.panels().session.panel();
        return panel ? static_cast<RecordingView*>(panel->content()) : nullptr;
    }
    QString deliveredFile() const
    {
        const auto* video = delivered ? std::get_if<Payload::Video>(&delivered->value()) : nullptr;
        return video ? video->url.toLocalFile() : QString();
    }
    // The movies in the handoffs folder: files with something in them.
    QStringList handoffFiles() const
    {
        QStringList movies;
        const QDir folder(HandoffsFolder::url().toLocalFile());
        for (const QFileInfo& file : folder.entryInfoList(QDir::Files))
            if (file.size() > 0)
                movies << file.fileName();
        return movies;
    }

    std::optional<std::pair<RecordingServices::StartWork, RecordingServices::StartDone>> heldStart;
    QString shortcutText;
    QList<bool> unasked; // the mark as each step found it
    RecordingStarter recordings{
        RecordingServices{flow, desktop, desktop.screenRecordings(), preferences, selector,
                          [this](SelectorOpening opening) { starter.openSelector(std::move(opening)); },
                          PageLink::BrowserPageReader{}, [this] { return shortcutText; },
                          [this](RecordingServices::StartWork work, RecordingServices::StartDone done) {
                              heldStart.emplace(std::move(work), std::move(done));
                          }}};
};

TEST_F(RecordingFlowTest, recordsTheChosenAreaAndSendsTheNamedMovie)
{
    preferences.setRecordingSound(RecordingSound::computer);
    shortcutText = QStringLiteral("Ctrl+Shift+5");
    runAction(AppAction::record);
    ASSERT_TRUE(selector.isOpen());
    EXPECT_TRUE(selector.soundPicker);
    EXPECT_FALSE(selector.markupHint);
    EXPECT_FALSE(selector.onWindow) << "a recording is of an area";
    dragArea(recordedArea);
    settle();
    EXPECT_TRUE(flow.recorder()) << "other starters refuse from here on";
    EXPECT_FALSE(view()) << "nothing shows before the recorder runs";
    letStartRun();

    const ScreenRecordingConfiguration configuration = desktop.screenRecordings().lastConfiguration();
    EXPECT_TRUE(configuration.capturesAudio);
    EXPECT_FALSE(configuration.captureMicrophone);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->stopButton()->toolTip(), QStringLiteral("Or press Ctrl+Shift+5"));
    EXPECT_EQ(model()->badgeText(), QStringLiteral("COMPUTER SOUND"));
    EXPECT_FALSE(flow.panels().session.panel()->frame().intersects(recordedArea)) << "the panel stays out of the movie";
    EXPECT_EQ(desktop.apps().frontmostApplication()->processIdentifier, editor.processIdentifier);

    desktop.time().advance(3s);
    EXPECT_DOUBLE_EQ(model()->seconds(), 3.0);
    EXPECT_EQ(model()->bytes(), 1024);

    runAction(AppAction::record); // the same action stops it
    settle();
    EXPECT_FALSE(flow.recorder());
    EXPECT_FALSE(flow.panels().session.panel());
    EXPECT_EQ(calls, QStringList{QStringLiteral("showPreview(Claude)")});
    EXPECT_EQ(QFileInfo(deliveredFile()).fileName(),
              QStringLiteral("Quorvel Recording Editor 2026-05-04 13.07.09.mp4"));
    EXPECT_EQ(posixMode(deliveredFile()), 0600);
    EXPECT_EQ(unasked, QList<bool>{false});
    ASSERT_TRUE(delivered);
    EXPECT_TRUE(std::get<Payload::Video>(delivered->value()).ownedByApp);
}

TEST_F(RecordingFlowTest, refusesWhileListeningAndLeavesNoBarBehindACancelledChoice)
{
    flow.setListeningKind(AppAction::dictate);
    runAction(AppAction::record);
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Listening"));
    EXPECT_FALSE(selector.isOpen());
    flow.setListeningKind(std::nullopt);

    runAction(AppAction::record, kept<PaletteModel>());
    EXPECT_FALSE(flow.routing().afterModel) << "kept apart while recording";
    selector.cancel();
    settle();
    EXPECT_FALSE(flow.recorder());

    // The next send knows nothing of the bar the cancelled recording was to show.
    runAction(AppAction::screenshot);
    dragArea(recordedArea);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")});
}

TEST_F(RecordingFlowTest, checksTheMicrophoneBeforeRecordingWithIt)
{
    using Status = Permissions::Status;
    struct Case {
        const char* name;
        Status status;
        bool device;
        std::optional<Status> answer; // what the user answers when asked
        bool records;
        QString panel; // the problem panel's title when it does not record
    };
    const QList<Case> cases{
        {"allowed", Status::granted, true, {}, true, {}},
        {"allowed, no device", Status::granted, false, {}, false, QStringLiteral("No microphone to record")},
        {"refused before", Status::denied, true, {}, false, QStringLiteral("Allow the microphone")},
        {"asked and allowed", Status::notDetermined, true, Status::granted, true, {}},
        {"asked and refused", Status::notDetermined, true, Status::denied, false,
         QStringLiteral("Allow the microphone")},
        {"never asked, no device", Status::notDetermined, false, {}, false, QStringLiteral("No microphone to record")},
    };
    preferences.setRecordingSound(RecordingSound::microphone);
    desktop.microphone().setName(QStringLiteral("USB Microphone"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.privacy().setStatus(Permissions::Pane::microphone, c.status);
        desktop.microphone().setPresent(c.device);
        const qsizetype asked = desktop.privacy().requests().count(Permissions::Pane::microphone);
        runAction(AppAction::record, kept<PaletteModel>());
        dragArea(recordedArea);
        settle();
        EXPECT_EQ(desktop.privacy().requests().count(Permissions::Pane::microphone) - asked, c.answer ? 1 : 0);
        if (c.answer) {
            desktop.time().advance(5s);
            EXPECT_FALSE(heldStart) << "nothing starts while the user is asked";
            EXPECT_FALSE(resultView());
            desktop.privacy().setStatus(Permissions::Pane::microphone, *c.answer);
            desktop.time().advance(250ms);
        }
        EXPECT_EQ(heldStart.has_value(), c.records);
        if (c.records) {
            letStartRun();
            EXPECT_TRUE(desktop.screenRecordings().lastConfiguration().captureMicrophone);
            ASSERT_TRUE(model());
            EXPECT_EQ(model()->badgeText(), QStringLiteral("MIC · USB Microphone"));
            recordings.stopRecording(true);
            settle();
        } else {
            EXPECT_FALSE(flow.recorder());
            ASSERT_TRUE(resultView());
            EXPECT_EQ(resultView()->fields().title, c.panel);
        }
        flow.closeResult();
        EXPECT_TRUE(calls.isEmpty());
    }
}

TEST_F(RecordingFlowTest, aStartThatFailsShowsCaptureFailed)
{
    desktop.screenRecordings().failNextStart(ScreenRecordingError{QStringLiteral("The X server refused the grab.")});
    record();
    EXPECT_FALSE(flow.recorder());
    EXPECT_FALSE(view());
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Capture failed"));
    EXPECT_EQ(resultView()->fields().message, QStringLiteral("The X server refused the grab."));
    EXPECT_TRUE(handoffFiles().isEmpty());
}

TEST_F(RecordingFlowTest, aStopDuringTheStartEndsTheRecordingOnceWhenItHasStarted)
{
    struct Case {
        const char* name;
        bool discard;
        bool startFails;
        QStringList calls;
        bool fileLeft;
    };
    const QList<Case> cases{
        {"stop and send", false, false, {QStringLiteral("showPreview(Claude)")}, true},
        {"discard", true, false, {}, false},
        {"start fails", false, true, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        HandoffsFolder::removeAll();
        if (c.startFails)
            desktop.screenRecordings().failNextStart(ScreenRecordingError{QStringLiteral("No display.")});
        chooseArea();
        // The Send list and the record action stop what the flow holds, even this early.
        flow.recorder()->stop(c.discard);
        runAction(AppAction::record);
        ASSERT_TRUE(heldStart);
        auto [work, done] = std::move(*heldStart);
        heldStart.reset();
        done(work());
        EXPECT_FALSE(view()) << "a recording stopped while starting shows no panel";
        settle();
        EXPECT_FALSE(flow.recorder());
        EXPECT_FALSE(desktop.screenRecordings().isRecording());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(!handoffFiles().isEmpty(), c.fileLeft) << handoffFiles().join(u' ').toStdString();
        flow.closeResult();
    }
}

TEST_F(RecordingFlowTest, theClockShowsTheRecordedTimeAndTheLimitStopsAtTheFirstTickPastIt)
{
    for (const auto& [minutes, limit] : {std::pair{0, 60.0}, {1, 60.0}, {3, 180.0}}) {
        SCOPED_TRACE(minutes);
        calls.clear();
        unasked.clear();
        preferences.setMaxRecordingMinutes(minutes);
        chooseArea(kept<PaletteModel>());
        desktop.time().advance(200ms); // the start takes a moment
        letStartRun();
        const int stops = desktop.screenRecordings().stopRequests();

        desktop.time().advance(499ms);
        EXPECT_DOUBLE_EQ(model()->seconds(), 0.0) << "no tick before half a second";
        desktop.time().advance(1ms);
        EXPECT_DOUBLE_EQ(model()->seconds(), 0.5);
        EXPECT_EQ(model()->timeText(), QStringLiteral("0:01"));

        desktop.time().advance(
            std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(limit - 1.0)));
        EXPECT_TRUE(flow.recorder()) << "still under the limit";
        EXPECT_EQ(desktop.screenRecordings().stopRequests(), stops);
        desktop.time().advance(500ms);
        EXPECT_EQ(desktop.screenRecordings().stopRequests(), stops + 1) << "stopped at the tick at the limit";
        settle();
        EXPECT_FALSE(flow.recorder());
        EXPECT_EQ(calls, QStringList{QStringLiteral("showAfterCaptureBar")});
        EXPECT_EQ(unasked, QList<bool>{true}) << "the bar of this movie opens unasked";
        EXPECT_FALSE(flow.routing().arrivesUnasked) << "and no later one";
    }

    // A later movie stopped by the user comes asked for.
    unasked.clear();
    calls.clear();
    record();
    recordings.stopRecording(false);
    settle();
    EXPECT_EQ(unasked, QList<bool>{false});
}

TEST_F(RecordingFlowTest, eachEndingOfARecordingHasItsOwnOutcome)
{
    enum class End { finished, failedWithFile, failedWithoutFile, discarded };
    struct Case {
        const char* name;
        End end;
        QString panel; // the result's title
        QStringList calls;
        bool fileKept;
    };
    const QList<Case> cases{
        {"finished", End::finished, {}, {QStringLiteral("showAfterCaptureBar")}, true},
        {"failed with a partial file", End::failedWithFile, QStringLiteral("The recording stopped early"), {}, true},
        {"failed without a file", End::failedWithoutFile, QStringLiteral("Capture failed"), {}, false},
        {"discarded", End::discarded, {}, {}, false},
    };
    const ScreenRecordingError broken{QStringLiteral("The screen went away.")};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        delivered.reset();
        HandoffsFolder::removeAll();
        desktop.screenRecordings().setRecordedBytes(c.end == End::failedWithoutFile ? 0 : 1024);
        chooseArea(kept<PaletteModel>());
        letStartRun();
        ASSERT_TRUE(view());
        switch (c.end) {
        case End::finished:
            view()->stopButton()->click();
            break;
        case End::failedWithFile:
        case End::failedWithoutFile:
            desktop.screenRecordings().failRecording(broken);
            break;
        case End::discarded:
            view()->discardButton()->click();
            break;
        }
        settle();
        EXPECT_FALSE(flow.recorder());
        EXPECT_FALSE(view());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(resultView() ? resultView()->fields().title : QString(), c.panel);
        const QStringList files = handoffFiles();
        EXPECT_EQ(!files.isEmpty(), c.fileKept) << files.join(u' ').toStdString();
        if (c.end == End::failedWithFile) {
            EXPECT_TRUE(resultView()->fields().isProblem);
            EXPECT_EQ(resultView()->fields().message,
                      QStringLiteral("The screen went away. What was recorded so far is kept."));
            ASSERT_EQ(files.size(), 1);
            EXPECT_TRUE(files.first().startsWith(QStringLiteral("Quorvel Recording Editor")));
            ASSERT_EQ(resultView()->fields().actions.size(), 1);
            EXPECT_EQ(resultView()->fields().actions.first().title, QStringLiteral("Use it"));
            resultView()->fields().actions.first().run();
            settle();
            EXPECT_EQ(calls, QStringList{QStringLiteral("showAfterCaptureBar")}) << "with the bar it was to have";
            EXPECT_EQ(QFileInfo(deliveredFile()).fileName(), files.first());
            EXPECT_FALSE(resultView());
        }
        flow.closeResult();
    }
}

TEST_F(RecordingFlowTest, aSecondRecordingInTheSameSecondIsNumbered)
{
    QStringList names;
    for (int take = 0; take < 2; ++take) {
        record();
        recordings.stopRecording(false);
        settle();
        names << QFileInfo(deliveredFile()).fileName();
    }
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Quorvel Recording Editor 2026-05-04 13.07.09.mp4"),
                           QStringLiteral("Quorvel Recording Editor 2026-05-04 13.07.09 2.mp4")}));
}

TEST_F(RecordingFlowTest, thePanelsButtonsTurnToSavingBeforeTheFlowReacts)
{
    preferences.setRecordingSound(RecordingSound::off);
    record();
    ASSERT_TRUE(view());
    RecordingView* shown = view();
    EXPECT_TRUE(shown->readout()->blinks());
    EXPECT_EQ(model()->badgeText(), QStringLiteral("NO AUDIO"));
    EXPECT_TRUE(shown->stopButton()->toolTip().isEmpty()) << "no record shortcut, no hint";

    shown->discardButton()->click();
    // The recorder's ending has not come back yet.
    EXPECT_TRUE(model()->stopping());
    EXPECT_FALSE(shown->discardButton()->isEnabled());
    EXPECT_FALSE(shown->stopButton()->isEnabled());
    EXPECT_EQ(shown->stopButton()->text(), QStringLiteral("Saving…"));
    EXPECT_EQ(model()->badgeText(), QStringLiteral("SAVING"));
    EXPECT_FALSE(shown->readout()->blinks());
    EXPECT_DOUBLE_EQ(shown->readout()->dotOpacity(), 1.0);
    settle();
    EXPECT_FALSE(view());
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(resultView()) << "a discarded recording shows nothing";
}

TEST(RecordingPanelPlace, keepsClearOfTheRecordedArea)
{
    const QRectF visible(0, 0, 1440, 870);
    const QSizeF panel(300, 50);
    struct Case {
        const char* name;
        QRectF area;
        PanelCorner preferred;
        QPointF origin;
    };
    const QList<Case> cases{
        {"preferred corner clear", QRectF(500, 400, 200, 100), PanelCorner::bottomRight, {1124, 16}},
        {"area over the preferred corner", QRectF(1000, 0, 440, 300), PanelCorner::bottomRight, {1124, 804}},
        {"area over the whole bottom", QRectF(0, 0, 1440, 400), PanelCorner::bottomCenter, {1124, 804}},
        {"nowhere clear", QRectF(0, 0, 1440, 870), PanelCorner::topLeft, {16, 804}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(RecordingStarter::panelFrame(panel, visible, c.area, c.preferred).topLeft(), c.origin);
    }
}

} // namespace
} // namespace quorvel::test
