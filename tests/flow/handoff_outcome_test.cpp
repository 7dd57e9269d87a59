#include "chat_flow_fixture.h"
#include "flow/agent_choices.h"

namespace quorvel::test {
namespace {

TEST(OrderAgentChoices, PreferredFirstThenByNameUpToTheLimit)
{
    const QHash<QString, QString> names{{QStringLiteral("a.zed"), QStringLiteral("zed")},
                                        {QStringLiteral("a.alpha"), QStringLiteral("Alpha")},
                                        {QStringLiteral("a.beta"), QStringLiteral("beta")},
                                        {QStringLiteral("x.nameless"), QString()}};
    // A name missing sorts by its id; case does not count.
    EXPECT_EQ(orderAgentChoices(names, {}, 10),
              (QStringList{QStringLiteral("a.alpha"), QStringLiteral("a.beta"), QStringLiteral("x.nameless"),
                           QStringLiteral("a.zed")}));
    EXPECT_EQ(orderAgentChoices(names, {QStringLiteral("a.zed"), QStringLiteral("gone"), QStringLiteral("a.zed")}, 3),
              (QStringList{QStringLiteral("a.zed"), QStringLiteral("a.alpha"), QStringLiteral("a.beta")}));
}

TEST(UsableWindows, OnlyOrdinaryWindowsOfAtLeast200By150CountTheirOwners)
{
    const auto window = [](qint32 pid, QRectF bounds, int layer = WindowLayer::normal) {
        WindowInfo info;
        info.ownerPid = pid;
        info.bounds = bounds;
        info.layer = layer;
        return info;
    };
    WindowInfo ownerless = window(9, QRectF(0, 0, 800, 600));
    ownerless.ownerPid.reset();
    EXPECT_EQ(ownersOfUsableWindows({window(1, QRectF(0, 0, 200, 150)), window(2, QRectF(0, 0, 199, 600)),
                                     window(3, QRectF(0, 0, 800, 149)),
                                     window(4, QRectF(0, 0, 800, 600), WindowLayer::floating), ownerless,
                                     window(1, QRectF(10, 10, 300, 300))}),
              (QList<qint32>{1, 1}));
}

Payload text()
{
    return Payload::Text{QStringLiteral("hi")};
}
Payload link()
{
    return Payload::Link{QStringLiteral("Page"), QStringLiteral("https://example.org/")};
}
Payload file()
{
    return Payload::File{QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))};
}
Payload picture()
{
    return Payload::Image{QByteArray("png"), QSizeF(10, 10), std::nullopt};
}

TEST(UnpastedOutcome, EveryFailureAndStage)
{
    const auto failed = [](HandoffFailure failure) { return DeliveryOutcome::failed(std::move(failure)); };
    const QString chat = QStringLiteral("ChatGPT");
    const QString textNote = QStringLiteral("The text is on your clipboard.");
    struct Case {
        const char* what;
        DeliveryOutcome outcome;
        QString stage;
        Payload payload;
        std::optional<OutcomeSpec> plan;
    };
    const auto problem = [&](QString title, QString message, QList<OutcomeButtonSpec> buttons,
                             std::optional<QString> app) {
        return OutcomeSpec{QStringLiteral("Basso"),
                           QStringLiteral("Not pasted"),
                           false,
                           title,
                           message,
                           buttons,
                           true,
                           std::nullopt,
                           app};
    };
    const QList<OutcomeButtonSpec> tryAgain{{OutcomeButton::tryAgain, QStringLiteral("Try again")}};
    const Case cases[] = {
        {"copied",
         DeliveryOutcome::copied(),
         {},
         text(),
         OutcomeSpec{QStringLiteral("Tink"),
                     QStringLiteral("Copied"),
                     false,
                     QStringLiteral("Copied"),
                     std::nullopt,
                     {},
                     false,
                     2.5,
                     std::nullopt}},
        {"no box", DeliveryOutcome::pasted(false, false), QStringLiteral("no_box"), picture(),
         OutcomeSpec{QStringLiteral("Tink"),
                     QStringLiteral("Copied"),
                     true,
                     QStringLiteral("Couldn't find ChatGPT's message box"),
                     QStringLiteral("Nothing was pressed. Click in the box and press Ctrl+V. It's on your clipboard."),
                     {},
                     false,
                     7.0,
                     chat}},
        {"keys pressed, nothing arrived", DeliveryOutcome::pasted(false, false), QStringLiteral("not_taken"), picture(),
         OutcomeSpec{QStringLiteral("Tink"),
                     QStringLiteral("Copied"),
                     true,
                     QStringLiteral("ChatGPT didn't take it"),
                     QStringLiteral("Nothing showed up after Ctrl+V was pressed. It's on your clipboard."),
                     {},
                     false,
                     7.0,
                     chat}},
        {"target gone", failed(HandoffFailure::targetGone(chat)), QStringLiteral("app_gone"), text(),
         problem(QStringLiteral("ChatGPT didn't open"), textNote,
                 {{OutcomeButton::chooseApp, QStringLiteral("Choose app")}}, chat)},
        {"tab select", failed(HandoffFailure::focusMoved(chat)), QStringLiteral("tab_select"), text(),
         problem(QStringLiteral("Not pasted into ChatGPT"),
                 QStringLiteral("Quorvel couldn't switch to the chat tab in ChatGPT, so no keys were pressed. ") +
                     textNote,
                 tryAgain, chat)},
        {"tab changed", failed(HandoffFailure::focusMoved(chat)), QStringLiteral("tab_changed"), text(),
         problem(QStringLiteral("Not pasted into ChatGPT"),
                 QStringLiteral("The tab in ChatGPT isn't the chat any more, so no keys were pressed. ") + textNote,
                 tryAgain, chat)},
        {"window not shown", failed(HandoffFailure::focusMoved(chat)), QStringLiteral("window_not_shown"), text(),
         problem(QStringLiteral("Not pasted into ChatGPT"),
                 QStringLiteral("Another window of ChatGPT came to the front, so no keys were pressed. ") + textNote,
                 tryAgain, chat)},
        {"another stage", failed(HandoffFailure::focusMoved(chat)), QStringLiteral("front_lost_snapshot"), link(),
         problem(QStringLiteral("Not pasted into ChatGPT"),
                 QStringLiteral("Another app came to the front, so no keys were pressed. It's on your clipboard."),
                 tryAgain, chat)},
        {"no accessibility", failed(HandoffFailure::accessibilityMissing()), QStringLiteral("no_accessibility"), text(),
         problem(QStringLiteral("Quorvel can't paste yet"),
                 textNote + QStringLiteral(" Allow Accessibility so it can paste for you."),
                 {{OutcomeButton::allow, QStringLiteral("Allow")}}, std::nullopt)},
        {"clipboard refused", failed(HandoffFailure::couldNotWriteClipboard()), QStringLiteral("clipboard"), text(),
         problem(QStringLiteral("Could not copy"), QStringLiteral("The clipboard refused this content."), {},
                 std::nullopt)},
        {"no target", failed(HandoffFailure::noTarget()), QStringLiteral("no_target"), text(), std::nullopt},
    };
    for (const auto& c : cases) {
        const bool namesApp = c.plan && c.plan->app;
        EXPECT_EQ(unpastedOutcome(UnpastedFacts{namesApp ? std::optional(chat) : std::nullopt, c.outcome, c.stage},
                                  c.payload),
                  c.plan)
            << c.what;
    }
}

TEST(PastedOutcome, NotesAndPrecedence)
{
    const QString chat = QStringLiteral("ChatGPT");
    const QString textToo = QStringLiteral("The text is on your clipboard too. Ctrl+V pastes it in another chat.");
    const QString notAllIn =
        QStringLiteral("Not everything made it in. The next one is on the clipboard, so press Ctrl+V. 1 item didn't "
                       "go in. Find it in your history to send it again.");
    const auto facts = [&](auto&& change) {
        PastedFacts made;
        made.name = chat;
        made.hasTarget = true;
        change(made);
        return made;
    };
    struct Case {
        const char* what;
        PastedFacts facts;
        Payload payload;
        bool haveMoves;
        PastedPanel panel;
        QString title;
        std::optional<QString> message;
        QStringList buttons;
        std::optional<double> lifetime;
    };
    const Case cases[] = {
        {"text",
         facts([](PastedFacts&) {}),
         text(),
         false,
         PastedPanel::undo,
         QStringLiteral("Pasted into ChatGPT"),
         textToo,
         {QStringLiteral("Undo")},
         5.0},
        {"link",
         facts([](PastedFacts&) {}),
         link(),
         false,
         PastedPanel::undo,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("It's on your clipboard too. Ctrl+V pastes it in another chat."),
         {QStringLiteral("Undo")},
         5.0},
        {"file at the ask: its note keeps the ask away",
         facts([](PastedFacts& f) { f.feedbackAsked = true; }),
         file(),
         false,
         PastedPanel::plain,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("Whether the app accepts this file is up to the app."),
         {},
         2.5},
        {"the ask after follow-ups",
         facts([](PastedFacts& f) {
             f.feedbackAsked = true;
             f.mainPaste = false;
         }),
         picture(),
         true,
         PastedPanel::feedbackAsk,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("That's 25 things sent with Quorvel. Tell us what you think?"),
         {QStringLiteral("Tell us")},
         12.0},
        {"add-app offer",
         facts([](PastedFacts& f) { f.addAppName = QStringLiteral("Notes"); }),
         text(),
         false,
         PastedPanel::addApp,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("Add Notes to your apps? Then you won't have to pick it each time."),
         {QStringLiteral("No thanks"), QStringLiteral("Add Notes")},
         10.0},
        {"something left on the clipboard outranks both offers",
         facts([](PastedFacts& f) {
             f.addAppName = QStringLiteral("Notes");
             f.feedbackAsked = true;
             f.leftOnClipboard = true;
             f.mainPaste = false;
             f.unsent = 1;
         }),
         text(),
         false,
         PastedPanel::undo,
         QStringLiteral("Pasted into ChatGPT"),
         notAllIn,
         {QStringLiteral("Undo")},
         5.0},
        {"sent",
         facts([](PastedFacts& f) {
             f.sent = true;
             f.addAppName = QStringLiteral("Notes");
         }),
         picture(),
         true,
         PastedPanel::sent,
         QStringLiteral("Pasted and sent to ChatGPT"),
         QStringLiteral("Enter was pressed in ChatGPT."),
         {},
         2.5},
        {"return skipped",
         facts([](PastedFacts& f) { f.stage = QStringLiteral("return_skipped"); }),
         text(),
         false,
         PastedPanel::undo,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("Pasted, but Enter wasn't pressed because the cursor moved."),
         {QStringLiteral("Undo")},
         5.0},
        {"arrival unclear: said, and the moves stay",
         facts([](PastedFacts& f) { f.stage = QStringLiteral("arrival_unclear"); }),
         picture(),
         true,
         PastedPanel::moveTo,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("Quorvel couldn't see whether ChatGPT took it."),
         {},
         12.0},
        {"covered details, moves",
         facts([](PastedFacts& f) { f.coveredDetails = 2; }),
         picture(),
         true,
         PastedPanel::moveTo,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("2 private details were covered."),
         {},
         12.0},
        {"a picture without other agents",
         facts([](PastedFacts&) {}),
         picture(),
         false,
         PastedPanel::plain,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("It's on your clipboard too. Ctrl+V pastes it in another chat."),
         {},
         2.5},
        {"a terminal's chord",
         facts([](PastedFacts& f) {
             f.leftOnClipboard = true;
             f.intoTerminal = true;
             f.mainPaste = false;
         }),
         file(),
         false,
         PastedPanel::plain,
         QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("Not everything made it in. The next one is on the clipboard, so press Ctrl+Shift+V."),
         {},
         2.5},
    };
    for (const auto& c : cases) {
        const auto note = pastedNote(c.facts, c.payload);
        const PastedPanel panel = pastedPanel(c.facts, c.payload, note, c.haveMoves);
        EXPECT_EQ(panel, c.panel) << c.what;
        const OutcomeSpec plan = pastedOutcome(panel, c.facts, note);
        EXPECT_EQ(plan.title, c.title) << c.what;
        EXPECT_EQ(plan.message, c.message) << c.what;
        QStringList buttons;
        for (const auto& button : plan.buttons)
            buttons.append(button.title);
        EXPECT_EQ(buttons, c.buttons) << c.what;
        EXPECT_EQ(plan.lifetime, c.lifetime) << c.what;
        EXPECT_EQ(plan.sound, QStringLiteral("Tink")) << c.what;
        EXPECT_EQ(plan.historyWord, c.facts.sent ? QStringLiteral("Pasted and sent") : QStringLiteral("Pasted"));
        EXPECT_FALSE(plan.isProblem) << c.what;
    }
}

class HandoffOutcomeTest : public ChatFlowTest {
protected:
    HandoffReport pastedReport(const Payload& payload, const std::optional<AgentTarget>& target = chatTarget())
    {
        return HandoffReport{QStringLiteral("ChatGPT"),
                             DeliveryOutcome::pasted(false, true),
                             payload,
                             std::nullopt,
                             false,
                             true,
                             std::nullopt,
                             target};
    }
    const ResultView::Fields& panel()
    {
        EXPECT_TRUE(resultView());
        return resultView()->fields();
    }
};

TEST_F(HandoffOutcomeTest, AFailureSoundsRecordsAndShowsItsPanel)
{
    const Payload item = text();
    flow.showHandoffOutcome(HandoffReport{
        QStringLiteral("ChatGPT"), DeliveryOutcome::failed(HandoffFailure::focusMoved(QStringLiteral("ChatGPT"))), item,
        std::nullopt, false, true, std::nullopt, chatTarget()});
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Basso")});
    EXPECT_EQ(historyLines(), QStringList{QStringLiteral("hi: Not pasted ()")});
    EXPECT_EQ(panel().title, QStringLiteral("Not pasted into ChatGPT"));
    EXPECT_TRUE(panel().isProblem);
    EXPECT_FALSE(panel().lifetime);
    ASSERT_EQ(panel().actions.size(), 1);
    EXPECT_EQ(panel().actions[0].title, QStringLiteral("Try again"));
    ASSERT_FALSE(notes().isEmpty());
    EXPECT_EQ(notes().last().first, QStringLiteral("paste_result"));
    EXPECT_EQ(notes().last().second.value(QStringLiteral("error")), QStringLiteral("focus_moved"));

    // Sounds off: silent, recorded all the same.
    preferences.setPlaySounds(false);
    flow.showHandoffOutcome(
        HandoffReport{std::nullopt, DeliveryOutcome::copied(), item, std::nullopt, false, true, std::nullopt, {}});
    EXPECT_EQ(sounds.size(), 1);
    EXPECT_EQ(history.entries().value(0).outcome, QStringLiteral("Copied"));
}

TEST_F(HandoffOutcomeTest, NoTargetOpensThePickerWithoutSoundHistoryOrPanel)
{
    flow.showHandoffOutcome(HandoffReport{std::nullopt, DeliveryOutcome::failed(HandoffFailure::noTarget()), text(),
                                          std::nullopt, false, true, std::nullopt, std::nullopt});
    EXPECT_EQ(picked.size(), 1);
    EXPECT_FALSE(resultView());
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_TRUE(history.entries().isEmpty());
}

TEST_F(HandoffOutcomeTest, TheOffersWaitForACleanPaste)
{
    const AgentTarget notes{QStringLiteral("com.example.notes"), QStringLiteral("Notes"), false, {}, {}};
    desktop.defaults().set(QStringLiteral("feedback.pastes"), 23);
    HandoffReport partial = pastedReport(text(), notes);
    partial.name = notes.name;
    partial.leftOnClipboard = true;
    partial.mainPaste = false;
    partial.unsentFollowUps = 1;
    partial.addApp = notes;
    flow.showHandoffOutcome(partial);
    EXPECT_TRUE(panel().message->startsWith(QStringLiteral("Not everything made it in.")))
        << qPrintable(*panel().message);
    EXPECT_EQ(desktop.defaults().integer(QStringLiteral("feedback.pastes")), 23) << "not counted towards the ask";

    HandoffReport clean = pastedReport(text(), notes);
    clean.name = notes.name;
    clean.mainPaste = false;
    flow.showHandoffOutcome(clean);
    EXPECT_EQ(panel().message, QStringLiteral("Add Notes to your apps? Then you won't have to pick it each time."));
    EXPECT_EQ(panel().lifetime, 10.0);

    flow.showHandoffOutcome(clean); // the 25th counted paste, with no note and no offer left
    EXPECT_EQ(panel().message, QStringLiteral("That's 25 things sent with Quorvel. Tell us what you think?"));
    flow.showHandoffOutcome(clean);
    EXPECT_EQ(panel().actions.value(0).title, QStringLiteral("Undo")) << "asked once only";
}

TEST_F(HandoffOutcomeTest, APictureCanMoveToUpToThreeOtherAgentsWithWindows)
{
    const auto agent = [&](const QString& id, const QString& name, QRectF bounds) {
        const auto app = desktop.apps().launch(id, name);
        desktop.windows().open(app, bounds);
    };
    agent(QStringLiteral("com.anthropic.claude"), QStringLiteral("Claude"), QRectF(0, 0, 200, 150));
    agent(QStringLiteral("ai.perplexity.app"), QStringLiteral("Perplexity"), QRectF(0, 0, 800, 600));
    agent(QStringLiteral("com.google.gemini"), QStringLiteral("Gemini"), QRectF(0, 0, 199, 600)); // too narrow
    desktop.windows().open(chat, QRectF(0, 0, 1000, 800));
    desktop.defaults().set(QStringLiteral("previousAgentID"), QStringLiteral("ai.perplexity.app"));

    flow.showHandoffOutcome(pastedReport(picture()));
    QStringList moves;
    for (const MoveChoice& move : panel().moves)
        moves.append(move.name);
    EXPECT_EQ(moves, (QStringList{QStringLiteral("Perplexity"), QStringLiteral("Claude")}));
    EXPECT_EQ(panel().lifetime, 12.0);

    agent(QStringLiteral("com.microsoft.copilot"), QStringLiteral("Copilot"), QRectF(0, 0, 400, 400));
    agent(QStringLiteral("com.openai.codex"), QStringLiteral("Codex"), QRectF(0, 0, 400, 400));
    QStringList three;
    for (const AgentTarget& other : flow.otherAgentChoices(chatTarget(), 3))
        three.append(other.name);
    EXPECT_EQ(three, (QStringList{QStringLiteral("Perplexity"), QStringLiteral("Claude"), QStringLiteral("Codex")}));

    // A move entry reaches the move operation with what was pasted where.
    std::optional<QString> movedTo;
    OutcomeConnections connections;
    connections.moveToAgent = [&](const Payload&, const AgentTarget& first, const auto&, const AgentTarget& to) {
        EXPECT_EQ(first, chatTarget());
        movedTo = to.name;
    };
    flow.setOutcomeConnections(std::move(connections));
    flow.showHandoffOutcome(pastedReport(picture()));
    panel().moves.value(0).run();
    EXPECT_EQ(movedTo, QStringLiteral("Perplexity"));
}

} // namespace
} // namespace quorvel::test
