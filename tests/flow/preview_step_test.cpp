#include "flow/preview_step.h"
#include "delivery/save_folder.h"
#include "flow_fixture.h"
#include "model/history/handoffs_folder.h"
#include "platform/sim/sim_video_player.h"
#include "review/preview/preview_model.h"
#include "review/preview/preview_view.h"

#include <QAbstractButton>
#include <QFile>
#include <QKeyEvent>

namespace quorvel::test {
namespace {

TEST(PreviewSpaceTest, onlyABareSpacePlaysOrPauses)
{
    struct Case {
        const char* what;
        int key;
        Qt::KeyboardModifiers modifiers;
        bool toggles;
    };
    const Case cases[] = {
        {"Space", Qt::Key_Space, Qt::NoModifier, true},
        {"Shift+Space", Qt::Key_Space, Qt::ShiftModifier, true},
        {"Ctrl+Space", Qt::Key_Space, Qt::ControlModifier, false},
        {"Alt+Space", Qt::Key_Space, Qt::AltModifier, false},
        {"Super+Space", Qt::Key_Space, Qt::MetaModifier, false},
        {"Return", Qt::Key_Return, Qt::NoModifier, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(previewSpaceToggles(c.key, c.modifiers), c.toggles) << c.what;
}

// The preview step over the simulated desktop, with a chat agent as the usual target and
// every step it hands on to written down.
class PreviewStepTest : public FlowTest {
protected:
    PreviewStepTest()
    {
        chat = desktop.apps().launch(chatTarget.bundleID, chatTarget.name);
        desktop.defaults().set(QStringLiteral("lastAgentID"), chatTarget.bundleID);
        registry.refresh();
        RouteSteps& steps = flow.routeSteps();
        steps.handOff = [this](const Payload& payload, const std::optional<AgentTarget>& target, const auto&,
                               bool send) {
            calls << QStringLiteral("handOff(%1 to %2, send %3)")
                         .arg(payload.kindName(), target ? target->name : QStringLiteral("none"),
                              send ? QStringLiteral("on") : QStringLiteral("off"));
        };
        steps.saveToFolder = [this](const QList<Payload>& items, const auto&, bool) {
            calls << QStringLiteral("saveToFolder(%1 items)").arg(items.size());
        };
        steps.showHandoffOutcome = [this](const HandoffReport& report) {
            const auto* failure = std::get_if<HandoffFailure>(&report.outcome.value);
            calls << (failure && failure->kind() == HandoffFailure::Kind::couldNotWriteClipboard
                          ? QStringLiteral("couldNotWriteClipboard")
                          : QStringLiteral("other outcome"));
        };
        steps.showMarkup = [this](const Payload&, const auto&, std::function<void()> cancel,
                                  std::function<void(const Payload&)> done) {
            calls << QStringLiteral("showMarkup");
            markupCancel = std::move(cancel);
            markupDone = std::move(done);
        };
    }

    PreviewView* view()
    {
        FloatingPanel* panel = flow.panels().preview.panel();
        return panel ? panel->findChild<PreviewView*>() : nullptr;
    }
    void click(const QString& button)
    {
        ASSERT_TRUE(view());
        QAbstractButton* found = view()->button(button);
        ASSERT_TRUE(found) << button.toStdString();
        found->click();
    }
    void pressOnPanel(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(flow.panels().preview.panel(), &event);
    }

    const AgentTarget chatTarget{QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"), false, {}, {}};
    const Payload picture = Payload::Image{QByteArray("png"), QSizeF(10, 10), std::nullopt};
    RunningApplication chat;
    QTemporaryDir folders;
    SaveFolder folder{
        desktop.defaults(),
        [this](const FolderPickerRequest&, std::function<void(std::optional<QString>)> done) { done(folders.path()); }};
    sim::SimVideoPlayers players{desktop.scheduler(), desktop.movies()};
    PreviewStep step{{flow, desktop, preferences, registry, targets, tips, folder, players, concealed,
                      [](std::function<void()> work) { work(); }}};
    QStringList calls;
    std::function<void()> markupCancel;
    std::function<void(const Payload&)> markupDone;
};

TEST_F(PreviewStepTest, aSendThatNeedsConfirmingWaitsInThePreviewAndPastesFromIt)
{
    flow.routing().unconfirmedCaptures = 1;
    flow.deliver(picture, std::nullopt);
    ASSERT_TRUE(view()) << "a link's send is confirmed first";
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(flow.panels().preview.panel()->isFollowing()) << "it refits when its model changes";
    EXPECT_EQ(step.model()->selectedChoice(), chatTarget);

    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("note")}};
    click(QStringLiteral("Paste"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Screenshot to ChatGPT, send off)")});
    EXPECT_FALSE(flow.panels().preview.isShown());
    EXPECT_EQ(flow.routing().pendingFollowUps.size(), 1) << "the hand-off takes the follow-ups along";
}

TEST_F(PreviewStepTest, capturesFromOutsideWaitOneAtATimeAndNeverPressReturn)
{
    preferences.setAfterPaste(AfterPaste::pasteAndSend);
    flow.routing().unconfirmedCaptures = 2; // two links came at once
    flow.deliver(picture, std::nullopt);
    ASSERT_TRUE(view());
    const QPointer<FloatingPanel> first = flow.panels().preview.panel();
    EXPECT_EQ(view()->button(QStringLiteral("Paste and send")), nullptr);

    flow.deliver(picture, std::nullopt);
    EXPECT_EQ(flow.panels().preview.panel(), first) << "the second does not take the first one's place";
    EXPECT_TRUE(calls.isEmpty()) << "neither went anywhere unseen";
    ASSERT_NE(resultView(), nullptr);
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("A send is waiting for you"));

    // Marked up, it comes back as it was: still without Return.
    click(QStringLiteral("Mark up"));
    ASSERT_TRUE(markupDone);
    markupDone(picture);
    ASSERT_TRUE(view());
    EXPECT_EQ(view()->button(QStringLiteral("Paste and send")), nullptr);
    QKeyEvent sendKeys(QEvent::KeyPress, Qt::Key_Return, Qt::ControlModifier);
    QCoreApplication::sendEvent(view(), &sendKeys);
    EXPECT_TRUE(calls.endsWith(QStringLiteral("showMarkup"))) << "Ctrl+Return does not press Return either";
    click(QStringLiteral("Paste"));
    EXPECT_EQ(calls.last(), QStringLiteral("handOff(Screenshot to ChatGPT, send off)"));
}

TEST_F(PreviewStepTest, sendAgainGoesThroughThePreviewAlone)
{
    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("left by an earlier capture")}};
    flow.sendAgain(picture);
    ASSERT_TRUE(view());
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());
    click(QStringLiteral("Paste and send"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Screenshot to ChatGPT, send on)")});
}

TEST_F(PreviewStepTest, savingTakesTheWaitingFollowUpsAlong)
{
    step.show(picture, PreviewOpening::headedFor(chatTarget), std::nullopt);
    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("note")}};
    folder.chooseFolder(false, [](bool) {});
    step.model()->chooseTarget(saveInFolderTargetID, folder);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(view(), &enter);
    EXPECT_EQ(calls, QStringList{QStringLiteral("saveToFolder(2 items)")});
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());
}

TEST_F(PreviewStepTest, cancelDropsTheFollowUpsAndTheOwnRecording)
{
    const auto movie =
        HandoffsFolder::save(QByteArray("movie"), QStringLiteral("Quorvel Recording"), QStringLiteral("mp4"));
    ASSERT_TRUE(movie);
    desktop.movies().addMovie(movie->toLocalFile(), {2.0, {QImage(64, 36, QImage::Format_RGB32)}});
    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("note")}};
    step.show(Payload::Video{*movie, true}, PreviewOpening::headedFor(chatTarget), std::nullopt);
    pressOnPanel(Qt::Key_Escape);
    EXPECT_FALSE(flow.panels().preview.isShown());
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());
    EXPECT_FALSE(QFile::exists(movie->toLocalFile()));
    EXPECT_TRUE(calls.isEmpty());

    // A later capture that closes the preview ends it as well.
    step.show(picture, PreviewOpening::headedFor(chatTarget), std::nullopt);
    flow.closeTransientPanels();
    EXPECT_EQ(step.model(), nullptr);
}

TEST_F(PreviewStepTest, spacePlaysTheRecordingAndAShortcutPassesOn)
{
    const QString movie = QStringLiteral("/movies/Quorvel Recording.mp4");
    desktop.movies().addMovie(movie, {2.0, {QImage(64, 36, QImage::Format_RGB32)}});
    flow.routing().arrivesUnasked = true;
    step.show(Payload::Video{QUrl::fromLocalFile(movie), false}, PreviewOpening::headedFor(chatTarget), std::nullopt);
    EXPECT_FALSE(flow.routing().arrivesUnasked);
    EXPECT_FALSE(flow.panels().preview.panel()->isActiveWindow()) << "a recording that ended by itself takes no keys";
    VideoReviewModel& video = *step.model()->video();
    pressOnPanel(Qt::Key_Space);
    EXPECT_TRUE(video.playing());
    pressOnPanel(Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(video.playing());
    pressOnPanel(Qt::Key_Space);
    EXPECT_FALSE(video.playing());
}

TEST_F(PreviewStepTest, markingUpComesBackToThePreviewWithTheSameAgent)
{
    const AgentTarget other{QStringLiteral("org.example.other"), QStringLiteral("Other"), false, {}, {}};
    step.show(picture, PreviewOpening::headedFor(other), std::nullopt);
    click(QStringLiteral("Mark up"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("showMarkup")});
    EXPECT_FALSE(flow.panels().preview.isShown());

    const Payload marked = Payload::Image{QByteArray("marked"), QSizeF(10, 10), std::nullopt};
    markupDone(marked);
    ASSERT_TRUE(view());
    const auto pngShown = [this] { return std::get<Payload::Image>(step.model()->payload().value()).png; };
    EXPECT_EQ(pngShown(), QByteArray("marked"));
    EXPECT_EQ(step.model()->selectedChoice(), other);

    // Cancelling the editor gives up the marks, not the capture.
    click(QStringLiteral("Mark up"));
    markupCancel();
    ASSERT_TRUE(view());
    EXPECT_EQ(pngShown(), QByteArray("marked"));
}

TEST_F(PreviewStepTest, copyIsCopiedOnlyWhenTheClipboardTookIt)
{
    step.show(Payload::Text{QStringLiteral("words")}, PreviewOpening::headedFor(chatTarget), std::nullopt);
    desktop.clipboard().setRefusesWrites(true);
    click(QStringLiteral("Copy"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("couldNotWriteClipboard")});
    EXPECT_TRUE(flow.panels().preview.isShown()) << "the user can still choose another way";
    EXPECT_TRUE(history.entries().isEmpty());

    calls.clear();
    desktop.clipboard().setRefusesWrites(false);
    click(QStringLiteral("Copy"));
    EXPECT_FALSE(flow.panels().preview.isShown());
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Copied"));
    EXPECT_EQ(resultView()->fields().lifetime, 2.5);
    ASSERT_EQ(history.entries().size(), 1);
    EXPECT_EQ(history.entries().first().outcome, QStringLiteral("Copied"));
}

} // namespace
} // namespace quorvel::test
