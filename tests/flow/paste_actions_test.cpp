#include "flow/paste_actions.h"
#include "chat_flow_fixture.h"
#include "delivery/key_strokes.h"

namespace quorvel::test {
namespace {

// The paste result's buttons, connected as the application connects them, over a chat
// agent that a text and its two follow-ups were pasted into.
class PasteActionsTest : public ChatFlowTest {
protected:
    PasteActionsTest()
    {
        OutcomeConnections connections;
        actions.connectTo(connections);
        flow.setOutcomeConnections(std::move(connections));
        flow.routeSteps().showPreview = [this](const Payload& payload, const PreviewOpening& opening,
                                               const RouteSteps::Source&) {
            previews << QStringLiteral("%1 to %2")
                            .arg(std::get<Payload::Text>(payload.value()).text,
                                 opening.target ? opening.target->name : QStringLiteral("nothing"));
        };
    }

    void pasteWithTwoFollowUps()
    {
        flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("one")}, Payload::Text{QStringLiteral("two")}};
        flow.handOff(Payload::Text{QStringLiteral("main")}, chatTarget(), std::nullopt, false);
        advance(3s);
        ASSERT_EQ(panelTitle(), QStringLiteral("Pasted into ChatGPT"));
    }

    void click(const QString& button)
    {
        ASSERT_TRUE(resultView());
        for (const ResultAction& action : resultView()->fields().actions)
            if (action.title == button)
                return action.run();
        FAIL() << "no button " << button.toStdString();
    }

    // The virtual milliseconds, from now, at which Ctrl+Z went down within `span`.
    QList<qint64> undoPresses(std::chrono::milliseconds span, const std::function<void()>& start)
    {
        QList<qint64> at;
        qsizetype seen = desktop.syntheticInput().posted().size();
        start();
        for (qint64 ms = 0; ms <= span.count(); ++ms) {
            if (ms > 0)
                advance(1ms);
            const auto posted = desktop.syntheticInput().posted();
            for (; seen < posted.size(); ++seen)
                if (posted[seen].kind == sim::SimEventPoster::Posted::Kind::keyDown &&
                    posted[seen].keyCode == strokeKey::z && posted[seen].flags == keyFlag::command)
                    at.append(ms);
            if (ms == 239)
                titleBeforeReport = panelTitle();
        }
        return at;
    }

    QString panelTitle() { return resultView() ? resultView()->fields().title : QString(); }

    PasteActions actions{{flow, desktop, preferences, registry, handoff, history}};
    QStringList previews;
    QString titleBeforeReport;
};

TEST_F(PasteActionsTest, undoPressesCtrlZOncePerPasteAndMarksOnlyThatSendUndone)
{
    pasteWithTwoFollowUps();
    // Something recorded after the send keeps its own outcome.
    history.add(Payload::Text{QStringLiteral("later")}, std::nullopt, QStringLiteral("Copied"));

    const QList<qint64> presses = undoPresses(400ms, [&] { click(QStringLiteral("Undo")); });
    EXPECT_EQ(presses, (QList<qint64>{0, 80, 160}));
    EXPECT_NE(titleBeforeReport, QStringLiteral("Taken back from ChatGPT")) << "reported 80 ms after the last press";
    EXPECT_EQ(panelTitle(), QStringLiteral("Taken back from ChatGPT"));
    EXPECT_EQ(resultView()->fields().message, QStringLiteral("It's still on your clipboard."));
    EXPECT_EQ(resultView()->fields().lifetime, 2.5);
    EXPECT_EQ(historyLines(),
              (QStringList{QStringLiteral("later: Copied ()"), QStringLiteral("two: Undone (ChatGPT)"),
                           QStringLiteral("one: Undone (ChatGPT)"), QStringLiteral("main: Undone (ChatGPT)")}));
    EXPECT_FALSE(handoff.lastPaste) << "a paste is taken back once";
}

TEST_F(PasteActionsTest, undoTouchesNothingOnceTheUserMovedOn)
{
    struct Case {
        const char* what;
        std::function<void()> moveOn;
    };
    const Case cases[] = {
        {"another application in front",
         [this] {
             const auto other = desktop.apps().launch(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
             desktop.apps().bringToFront(other.processIdentifier);
         }},
        {"another field focused", [this] { focusField(search); }},
        {"no paste to take back", [this] { handoff.lastPaste.reset(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        focusField(box);
        desktop.apps().bringToFront(chat.processIdentifier);
        pasteWithTwoFollowUps();
        c.moveOn();
        const QList<qint64> presses = undoPresses(400ms, [&] { click(QStringLiteral("Undo")); });
        EXPECT_TRUE(presses.isEmpty());
        EXPECT_EQ(panelTitle(), QStringLiteral("Couldn't undo"));
        EXPECT_EQ(resultView()->fields().message,
                  QStringLiteral("You've left ChatGPT, so Quorvel didn't touch it. Delete the paste there yourself."));
        EXPECT_TRUE(resultView()->fields().isProblem);
        EXPECT_FALSE(resultView()->fields().lifetime);
        EXPECT_EQ(history.entries().first().outcome, QStringLiteral("Pasted"));
    }
}

TEST_F(PasteActionsTest, addingAnAppTwiceListsItOnceAndForgetsItsCount)
{
    const AgentTarget notes{QStringLiteral("org.example.notes"), QStringLiteral("Notes"), false, {}, {}};
    desktop.defaults().set(QStringLiteral("outsideSends"),
                           QVariantMap{{notes.bundleID, 2}, {QStringLiteral("org.example.other"), 1}});
    actions.addToApps(notes);
    actions.addToApps(notes);
    EXPECT_EQ(preferences.extraAppIDs(), QStringList{notes.bundleID});
    EXPECT_EQ(desktop.defaults().dictionary(QStringLiteral("outsideSends")),
              (QVariantMap{{QStringLiteral("org.example.other"), 1}}));
    EXPECT_EQ(panelTitle(), QStringLiteral("Notes is in your apps"));
    EXPECT_EQ(resultView()->fields().lifetime, 4.0);
}

TEST_F(PasteActionsTest, tryAgainOpensThePreviewWithoutWhatAnEarlierCaptureLeft)
{
    desktop.defaults().set(QStringLiteral("lastAgentID"), chatTarget().bundleID);
    registry.refresh();
    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("left by an earlier capture")}};
    actions.tryAgain(Payload::Text{QStringLiteral("failed")}, std::nullopt);
    EXPECT_EQ(previews, QStringList{QStringLiteral("failed to ChatGPT")});
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());

    // With no agent to head for, the preview still opens, with nothing chosen.
    desktop.defaults().remove(QStringLiteral("lastAgentID"));
    registry.refresh();
    previews.clear();
    actions.tryAgain(Payload::Text{QStringLiteral("failed")}, std::nullopt);
    EXPECT_EQ(previews, QStringList{QStringLiteral("failed to nothing")});
}

} // namespace
} // namespace quorvel::test
