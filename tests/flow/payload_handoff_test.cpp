#include "chat_flow_fixture.h"

namespace quorvel::test {
namespace {

using PostedKind = sim::SimEventPoster::Posted::Kind;

// A key that went down, when (virtual ms from the start of the watch) and, for a paste,
// what the clipboard held at that moment.
struct Press {
    qint64 ms = 0;
    quint32 key = 0;
    QString clipboard;
    bool operator==(const Press&) const = default;
};

void PrintTo(const Press& press, std::ostream* out)
{
    *out << press.ms << "ms key " << press.key << " \"" << press.clipboard.toStdString() << '"';
}

class PayloadHandoffTest : public ChatFlowTest {
protected:
    // Moves virtual time a millisecond at a time and records every V and Return going
    // down; `at` runs scripted changes of the desktop at given milliseconds.
    QList<Press> watch(std::chrono::milliseconds span, const std::function<void(qint64 ms)>& at = {})
    {
        QList<Press> presses;
        qsizetype seen = desktop.syntheticInput().posted().size();
        for (qint64 ms = 0; ms <= span.count(); ++ms) {
            if (at)
                at(ms);
            if (ms > 0)
                advance(1ms);
            const auto posted = desktop.syntheticInput().posted();
            for (; seen < posted.size(); ++seen)
                if (posted[seen].kind == PostedKind::keyDown &&
                    (posted[seen].keyCode == strokeKey::v || posted[seen].keyCode == strokeKey::returnKey))
                    presses.append({ms, posted[seen].keyCode,
                                    posted[seen].keyCode == strokeKey::v
                                        ? desktop.pasteboard().string().value_or(QString())
                                        : QString()});
        }
        return presses;
    }

    void handOffWithFollowUps(bool send, const std::optional<AgentTarget>& target = chatTarget())
    {
        flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("one")}, Payload::Text{QStringLiteral("two")}};
        flow.handOff(Payload::Text{QStringLiteral("main")}, target, std::nullopt, send);
    }

    QString panelTitle() { return resultView() ? resultView()->fields().title : QString(); }
    QString panelMessage() { return resultView() ? resultView()->fields().message.value_or(QString()) : QString(); }

    static constexpr quint32 v = strokeKey::v;
    static constexpr quint32 enter = strokeKey::returnKey;
};

TEST_F(PayloadHandoffTest, FollowUpsGoInSixHundredMillisecondsAfterEachReport)
{
    flow.routing().flight = SendRouting::Flight{QRectF(0, 0, 100, 100), desktop.time().now()};
    QList<Press> presses;
    presses = watch(2500ms, [&](qint64 ms) {
        if (ms == 0)
            handOffWithFollowUps(false);
    });
    // The main paste's chord ends at 150 ms; each follow-up's chord starts 0.6 s after the
    // report of the one before (the V goes down 20 ms into a chord).
    EXPECT_EQ(presses,
              (QList<Press>{{100, v, QStringLiteral("main")},
                            {770, v, QStringLiteral("one")},
                            {1440, v, QStringLiteral("two")}}));
    EXPECT_FALSE(flow.routing().flight) << "the capture's area is used up by the hand-off";
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());
    // Newest first: the send's entries in the order sent, the main item first.
    EXPECT_EQ(historyLines(),
              (QStringList{QStringLiteral("two: Pasted (ChatGPT)"), QStringLiteral("one: Pasted (ChatGPT)"),
                           QStringLiteral("main: Pasted (ChatGPT)")}));
    EXPECT_EQ(panelTitle(), QStringLiteral("Pasted into ChatGPT"));
    ASSERT_TRUE(handoff.lastPaste);
    EXPECT_EQ(handoff.lastPaste->count, 3) << "Undo takes back the whole send";
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Tink")});
}

TEST_F(PayloadHandoffTest, TheHeldReturnGoesOnceAfterTheLastFollowUpIntoTheSameBoxOnly)
{
    struct Case {
        const char* what;
        bool moveFocus;
        QList<Press> presses;
        QString title;
        QString lastWord;
    };
    const QList<Press> pastes{
        {100, v, QStringLiteral("main")}, {770, v, QStringLiteral("one")}, {1440, v, QStringLiteral("two")}};
    const Case cases[] = {
        // The last chord ends at 1490 ms; Return 0.7 s later.
        {"box keeps the focus", false, pastes + QList<Press>{{2190, enter, {}}},
         QStringLiteral("Pasted and sent to ChatGPT"), QStringLiteral("Pasted and sent")},
        {"focus moved to the search field", true, pastes, QStringLiteral("Pasted into ChatGPT"),
         QStringLiteral("Pasted")},
    };
    for (const auto& c : cases) {
        focusField(box);
        const auto presses = watch(4000ms, [&](qint64 ms) {
            if (ms == 0)
                handOffWithFollowUps(true);
            if (ms == 1800 && c.moveFocus)
                focusField(search);
        });
        EXPECT_EQ(presses, c.presses) << c.what;
        EXPECT_EQ(panelTitle(), c.title) << c.what;
        EXPECT_EQ(history.entries().value(2).outcome, c.lastWord) << c.what;
    }
}

TEST_F(PayloadHandoffTest, AnotherAppInFrontStopsTheFollowUpsAndKeepsEveryOne)
{
    const auto notes = desktop.apps().launch(QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    // Before the main paste's report, and during the pause before the first follow-up.
    for (const qint64 switchAt : {120, 400}) {
        history.clearAll();
        desktop.apps().bringToFront(chat.processIdentifier);
        const auto presses = watch(3000ms, [&](qint64 ms) {
            if (ms == 0)
                handOffWithFollowUps(true);
            if (ms == switchAt)
                desktop.apps().bringToFront(notes.processIdentifier);
        });
        EXPECT_EQ(presses, (QList<Press>{{100, v, QStringLiteral("main")}})) << "nothing after the main paste";
        EXPECT_EQ(desktop.pasteboard().string(), QStringLiteral("one")) << "the next one waits on the clipboard";
        EXPECT_EQ(historyLines(),
                  (QStringList{QStringLiteral("two: Not pasted ()"), QStringLiteral("one: Not pasted ()"),
                               QStringLiteral("main: Pasted (ChatGPT)")}))
            << switchAt;
        EXPECT_EQ(panelTitle(), QStringLiteral("Pasted into ChatGPT"));
        EXPECT_EQ(panelMessage(),
                  QStringLiteral("Not everything made it in. The next one is on the clipboard, so press "
                                 "Ctrl+V. 2 items didn't go in. Find them in your history to send "
                                 "them again."));
    }
}

TEST_F(PayloadHandoffTest, FollowUpsOfAMainItemThatDidNotGoInAreKeptInTheHistory)
{
    desktop.apps().setActivationDelay(1h); // the agent never comes to the front
    desktop.apps().bringToFront(desktop.apps().currentApplication().processIdentifier);
    handOffWithFollowUps(false);
    advance(10s);
    EXPECT_EQ(historyLines(),
              (QStringList{QStringLiteral("two: Not pasted ()"), QStringLiteral("one: Not pasted ()"),
                           QStringLiteral("main: Not pasted ()")}));
    EXPECT_EQ(panelTitle(), QStringLiteral("Not pasted into ChatGPT"));
    EXPECT_TRUE(panelMessage().endsWith(
        QStringLiteral("The 2 items sent with it didn't go in either. Find them in your history to send them again.")))
        << qPrintable(panelMessage());
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Basso")});
}

TEST_F(PayloadHandoffTest, WithoutATargetThePickerTakesTheSendAndItsFollowUps)
{
    handOffWithFollowUps(true, std::nullopt);
    advance(2s);
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(std::get<Payload::Text>(picked[0].value()).text, QStringLiteral("main"));
    EXPECT_EQ(flow.routing().pendingFollowUps.size(), 2) << "the pick sends them along";
    EXPECT_FALSE(resultView());
    EXPECT_TRUE(history.entries().isEmpty());
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(PayloadHandoffTest, OnlyASecondOrFifthPasteIntoAnOutsideAppOffersIt)
{
    const auto outsideSends = [&](const QString& id) {
        return desktop.defaults().dictionary(QStringLiteral("outsideSends")).value_or(QVariantMap()).value(id).toInt();
    };
    const DeliveryOutcome pasted = DeliveryOutcome::pasted(false, true);
    const AgentTarget notes{QStringLiteral("com.example.notes"), QStringLiteral("Notes"), false, {}, {}};
    AgentTarget tab = notes;
    tab.webTab = WebTab{1, 1, QStringLiteral("Chat"), QStringLiteral("https://chat.example/")};
    const AgentTarget terminal{QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"), true, {}, {}};
    struct Case {
        const char* what;
        std::optional<AgentTarget> target;
        DeliveryOutcome outcome;
    };
    const Case excluded[] = {
        {"no target", std::nullopt, pasted},
        {"browser tab", tab, pasted},
        {"no box", notes, DeliveryOutcome::pasted(false, false)},
        {"failed", notes, DeliveryOutcome::failed(HandoffFailure::focusMoved(QStringLiteral("Notes")))},
        {"an agent", chatTarget(), pasted},
        {"a terminal", terminal, pasted},
    };
    for (const auto& c : excluded) {
        EXPECT_FALSE(flow.addAppCandidate(c.target, c.outcome)) << c.what;
    }
    EXPECT_EQ(outsideSends(notes.bundleID), 0) << "none of them is counted";
    EXPECT_EQ(outsideSends(terminal.bundleID), 0);

    QList<bool> offered;
    for (int paste = 1; paste <= 6; ++paste)
        offered.append(flow.addAppCandidate(notes, pasted).has_value());
    EXPECT_EQ(offered, (QList<bool>{false, true, false, false, true, false}));
    EXPECT_EQ(outsideSends(notes.bundleID), 6);
}

TEST_F(PayloadHandoffTest, AFlowThatIsGoneTakesNoFurtherStep)
{
    for (const qint64 goneAt : {50, 400}) { // before the main report, and in the first pause
        auto own = std::make_unique<Flow>(
            FlowServices{desktop, preferences, usage, tips, registry, targets, handoff, pasteboard, history});
        own->routing().pendingFollowUps = {Payload::Text{QStringLiteral("one")}};
        const auto presses = watch(3000ms, [&](qint64 ms) {
            if (ms == 0)
                own->handOff(Payload::Text{QStringLiteral("main")}, chatTarget(), std::nullopt, true);
            if (ms == goneAt)
                own.reset();
        });
        EXPECT_EQ(presses, (QList<Press>{{100, v, QStringLiteral("main")}})) << goneAt;
        EXPECT_TRUE(history.entries().isEmpty()) << goneAt;
    }
}

} // namespace
} // namespace quorvel::test
