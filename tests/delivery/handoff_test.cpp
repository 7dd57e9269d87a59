#include "delivery/handoff.h"
#include "delivery/finder_tree.h"
#include "key_timeline.h"
#include "platform/key_codes.h"

namespace quorvel::test {
namespace {

using strokeKey::command;
constexpr quint64 cmd = keyFlag::command;
const QString chatID = QStringLiteral("com.openai.chat");

// The chat application of FinderTreeTest with its box focused, and the engine over the
// simulated desktop.
class HandoffTest : public FinderTreeTest {
protected:
    ConcealedTexts concealed;
    PasteboardWriter writer{desktop.pasteboard(), desktop.scheduler(), concealed};
    AgentTargets targets{desktop.apps()};
    Timing timing{desktop.scheduler()};
    InputFinder::RememberedBoxes remembered;
    bool clipboardOnly = false;
    QStringList opened;
    Handoff handoff{HandoffServices{
        desktop.apps(), desktop.accessibility(), desktop.eventPoster(), desktop.scheduler(), writer, targets, timing,
        desktop.browserScripting(),
        InputFinder::FinderServices{desktop.accessibility(), desktop.eventPoster(), desktop.apps(), desktop.scheduler(),
                                    remembered, [](std::function<void()> work) { work(); }},
        [this] { return clipboardOnly; },
        [this](const QString& bundleID, std::function<void(std::optional<RunningApplication>, QString)> done) {
            opened.append(bundleID);
            const auto app = desktop.apps().launch(bundleID);
            desktop.apps().bringToFront(app.processIdentifier);
            done(app, {});
        }}};
    QList<DeliveryOutcome> outcomes;

    void SetUp() override
    {
        FinderTreeTest::SetUp();
        focusField(box);
    }

    AgentTarget chatTarget() const { return AgentTarget{chatID, QStringLiteral("ChatGPT"), false, {}, {}}; }

    void deliver(const Payload& payload, const std::optional<AgentTarget>& target, bool send, bool hold = false)
    {
        handoff.deliver(payload, target, send, hold, {}, [this](DeliveryOutcome outcome) { outcomes.append(outcome); });
    }

    DeliveryOutcome deliverAndWait(const std::optional<AgentTarget>& target, bool send, bool hold = false)
    {
        deliver(Payload::Text{QStringLiteral("hello")}, target, send, hold);
        advance(10s);
        EXPECT_EQ(outcomes.size(), 1) << "the completion runs once";
        return outcomes.value(0, DeliveryOutcome::copied());
    }

    static QList<TimedKey> paste(qint64 at, quint64 flags = cmd)
    {
        return {{at, true, command, cmd},
                {at + 20, true, strokeKey::v, flags},
                {at + 50, false, strokeKey::v, flags},
                {at + 70, false, command, 0}};
    }
    static QList<TimedKey> returnAt(qint64 at)
    {
        return {{at, true, strokeKey::returnKey, 0}, {at, false, strokeKey::returnKey, 0}};
    }
    qint64 nowMs() const { return std::chrono::duration_cast<std::chrono::milliseconds>(desktop.time().now()).count(); }
};

TEST_F(HandoffTest, StagesAndOutcomesOfTheEarlyEndings)
{
    struct Case {
        const char* what;
        bool trusted;
        bool clipboardOnly;
        bool withTarget;
        QString stage;
        DeliveryOutcome outcome;
    };
    const Case cases[] = {
        {"no target", true, false, false, QStringLiteral("no_target"),
         DeliveryOutcome::failed(HandoffFailure::noTarget())},
        {"clipboard only", true, true, false, QStringLiteral("clipboard_only"), DeliveryOutcome::copied()},
        {"not trusted", false, false, true, QStringLiteral("no_accessibility"),
         DeliveryOutcome::failed(HandoffFailure::accessibilityMissing())},
    };
    for (const auto& c : cases) {
        outcomes.clear();
        trustAccessibility(c.trusted);
        clipboardOnly = c.clipboardOnly;
        const auto outcome = deliverAndWait(c.withTarget ? std::optional(chatTarget()) : std::nullopt, true);
        EXPECT_EQ(outcome, c.outcome) << c.what;
        EXPECT_EQ(handoff.trace().stage, c.stage) << c.what;
        EXPECT_EQ(handoff.trace().ms, 0) << c.what;
        EXPECT_EQ(desktop.pasteboard().string(), QStringLiteral("hello")) << "payload stays on the clipboard";
    }
    EXPECT_TRUE(desktop.syntheticInput().posted().isEmpty());
}

TEST_F(HandoffTest, SendPastesThenPressesReturnIntoTheSameFieldWithTimings)
{
    desktop.apps().bringToFront(chat.processIdentifier);
    deliver(Payload::Text{QStringLiteral("hello")}, chatTarget(), true);
    // Already in front: settle 80 ms, the paste, Return 0.7 s after it.
    EXPECT_EQ(keyTimeline(desktop, 1500ms), paste(80) + returnAt(850));
    ASSERT_EQ(outcomes, QList{DeliveryOutcome::pasted(true, true)});
    const PasteTrace expected{QStringLiteral("ChatGPT"),
                              QStringLiteral("sent"),
                              QStringLiteral("message_box"),
                              QStringLiteral("focused"),
                              false,
                              true,
                              true,
                              850};
    EXPECT_EQ(handoff.trace(), expected);
    EXPECT_FALSE(handoff.lastPaste) << "a sent paste is not followed up";
}

TEST_F(HandoffTest, PasteEndingsByWish)
{
    struct Case {
        bool send;
        bool hold;
        QString stage;
        bool heldReturn;
    };
    const Case cases[] = {
        {false, false, QStringLiteral("pasted"), false},
        {true, true, QStringLiteral("pasted_held"), true},
    };
    for (const auto& c : cases) {
        outcomes.clear();
        const auto outcome = deliverAndWait(chatTarget(), c.send, c.hold);
        EXPECT_EQ(outcome, DeliveryOutcome::pasted(false, true)) << qPrintable(c.stage);
        EXPECT_EQ(handoff.trace().stage, c.stage);
        EXPECT_EQ(handoff.trace().sendRequested, c.send);
        ASSERT_TRUE(handoff.lastPaste);
        EXPECT_EQ(handoff.lastPaste->count, 1);
        EXPECT_EQ(handoff.lastPaste->field, std::optional(box));
        EXPECT_EQ(handoff.heldReturn.has_value(), c.heldReturn);
        if (c.heldReturn) {
            EXPECT_EQ(handoff.heldReturn->field, box);
        }
    }
}

TEST_F(HandoffTest, ReturnIsSkippedWhenTheFocusMovedAfterThePaste)
{
    desktop.apps().bringToFront(chat.processIdentifier);
    deliver(Payload::Text{QStringLiteral("hello")}, chatTarget(), true);
    advance(400ms);
    focusField(search);
    EXPECT_TRUE(keyTimeline(desktop, 2000ms).isEmpty()) << "no Return after the paste";
    EXPECT_EQ(desktop.syntheticInput().posted().size(), 4) << "the paste itself";
    EXPECT_EQ(outcomes, QList{DeliveryOutcome::pasted(false, true)});
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("return_skipped"));
}

TEST_F(HandoffTest, NoBoxPressesNothing)
{
    const auto viewer = desktop.apps().launch(QStringLiteral("com.example.viewer"), QStringLiteral("Viewer"));
    const AXElement pictures =
        tree().addWindow(viewer.processIdentifier, QStringLiteral("Pictures"), QRectF(0, 0, 600, 400));
    tree().script(tree().applicationElement(viewer.processIdentifier), QStringLiteral("AXFocusedWindow"), pictures);
    EXPECT_EQ(deliverAndWait(AgentTarget{viewer.bundleIdentifier, QStringLiteral("Viewer"), false, {}, {}}, true),
              DeliveryOutcome::pasted(false, false));
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("no_box"));
    EXPECT_EQ(handoff.trace().box, QStringLiteral("none"));
    EXPECT_TRUE(
        std::none_of(desktop.syntheticInput().posted().begin(), desktop.syntheticInput().posted().end(),
                     [](const auto& event) { return event.kind == sim::SimEventPoster::Posted::Kind::keyDown; }));
}

TEST_F(HandoffTest, ATerminalGetsItsOwnPasteChordAndNeverReturn)
{
    const auto terminal = desktop.apps().launch(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    tree().addWindow(terminal.processIdentifier, QStringLiteral("bash"), QRectF(0, 0, 600, 400));
    const AgentTarget target{terminal.bundleIdentifier, QStringLiteral("Terminal"), true, {}, {}};
    desktop.apps().bringToFront(terminal.processIdentifier);
    deliver(Payload::Text{QStringLiteral("ls")}, target, true);
    const auto keys = keyTimeline(desktop, 3000ms);
    ASSERT_EQ(keys.size(), 6);
    EXPECT_EQ(keys[2], (TimedKey{keys[2].ms, true, strokeKey::v, cmd | keyFlag::shift}));
    EXPECT_EQ(outcomes, QList{DeliveryOutcome::pasted(false, true)});
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("pasted"));
    ASSERT_TRUE(handoff.lastPaste);
    EXPECT_TRUE(handoff.lastPaste->intoTerminal);
}

TEST_F(HandoffTest, AFollowUpIntoATerminalPressesNothingWhenTheClipboardRefuses)
{
    const auto terminal = desktop.apps().launch(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    tree().addWindow(terminal.processIdentifier, QStringLiteral("bash"), QRectF(0, 0, 600, 400));
    const AgentTarget target{terminal.bundleIdentifier, QStringLiteral("Terminal"), true, {}, {}};
    desktop.apps().bringToFront(terminal.processIdentifier);
    for (const bool refuses : {true, false}) {
        desktop.clipboard().setRefusesWrites(refuses);
        std::optional<bool> ok;
        const auto keys = keyTimeline(desktop, 600ms, [&] {
            handoff.pasteMore(terminal, target, Payload::Text{QStringLiteral("more")}, [&](bool done) { ok = done; });
        });
        EXPECT_EQ(ok, !refuses);
        if (refuses) {
            EXPECT_TRUE(keys.isEmpty()) << "no stray space before a refused item";
        } else {
            ASSERT_FALSE(keys.isEmpty());
            EXPECT_EQ(keys.first().keyCode, strokeKey::space);
        }
    }
}

TEST_F(HandoffTest, FrontWaitAndLaunch)
{
    // Never in front: asked again after the 0.24 s activation wait, then about 3 s of looks.
    desktop.apps().setActivationDelay(1h);
    EXPECT_EQ(deliverAndWait(chatTarget(), true),
              DeliveryOutcome::failed(HandoffFailure::focusMoved(QStringLiteral("ChatGPT"))));
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("not_front"));
    EXPECT_NEAR(handoff.trace().ms, 240 + 3000, 40);
    EXPECT_EQ(desktop.apps().activationRequests().size(), 2);

    // Not running but installed: opened, and looked at 1.5 s after the open reported back.
    outcomes.clear();
    desktop.apps().install(QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    deliverAndWait(AgentTarget{QStringLiteral("com.example.notes"), QStringLiteral("Notes"), false, {}, {}}, false);
    EXPECT_EQ(opened, QStringList{QStringLiteral("com.example.notes")});
    EXPECT_TRUE(handoff.trace().launched);
    EXPECT_GE(handoff.trace().ms, 1500);

    // Neither running nor installed.
    outcomes.clear();
    EXPECT_EQ(
        deliverAndWait(AgentTarget{QStringLiteral("com.example.none"), QStringLiteral("None"), false, {}, {}}, false),
        DeliveryOutcome::failed(HandoffFailure::targetGone(QStringLiteral("None"))));
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("app_gone"));
}

TEST_F(HandoffTest, HeldModifiersDelayThePasteAndStopItWhenNeverLetGo)
{
    desktop.apps().bringToFront(chat.processIdentifier);
    desktop.syntheticInput().holdModifiers(keyFlag::command | keyFlag::capsLock);
    deliver(Payload::Text{QStringLiteral("hello")}, chatTarget(), true);
    advance(300ms);
    desktop.syntheticInput().holdModifiers(keyFlag::capsLock); // Caps Lock does not count
    const auto keys = keyTimeline(desktop, 2000ms);
    ASSERT_FALSE(keys.isEmpty());
    EXPECT_GE(keys.first().ms, 0);
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("sent"));

    outcomes.clear();
    const auto before = desktop.syntheticInput().posted().size();
    desktop.syntheticInput().holdModifiers(keyFlag::option);
    EXPECT_EQ(deliverAndWait(chatTarget(), true),
              DeliveryOutcome::failed(HandoffFailure::focusMoved(QStringLiteral("ChatGPT"))));
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("keys_held"));
    EXPECT_EQ(desktop.syntheticInput().posted().size(), before) << "no chord and no Return with keys held";
    EXPECT_EQ(desktop.pasteboard().string(), QStringLiteral("hello"));
}

TEST_F(HandoffTest, ANewDeliverySupersedesTheOneInProgress)
{
    QList<DeliveryOutcome> first;
    handoff.deliver(Payload::Text{QStringLiteral("one")}, chatTarget(), true, false, {},
                    [&](DeliveryOutcome outcome) { first.append(outcome); });
    advance(20ms);
    deliver(Payload::Text{QStringLiteral("two")}, chatTarget(), false);
    const auto keys = keyTimeline(desktop, 3000ms);
    EXPECT_EQ(first, QList{DeliveryOutcome::failed(HandoffFailure::focusMoved(QStringLiteral("ChatGPT")))});
    EXPECT_EQ(outcomes, QList{DeliveryOutcome::pasted(false, true)});
    EXPECT_EQ(keys.size(), 4) << "one paste, and no Return of the first delivery";
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("pasted"));
    EXPECT_EQ(desktop.pasteboard().string(), QStringLiteral("two"));
}

TEST_F(HandoffTest, ADeliverySupersededInItsChordPressesOnlyTheReleases)
{
    using Kind = sim::SimEventPoster::Posted::Kind;
    handoff.deliver(Payload::Text{QStringLiteral("one")}, chatTarget(), false, false, {}, [](DeliveryOutcome) {});
    // Up to the moment Ctrl is down and V is not yet.
    const qsizetype before = desktop.syntheticInput().posted().size();
    for (int ms = 0; ms < 3000 && desktop.syntheticInput().posted().size() == before; ++ms)
        advance(1ms);
    ASSERT_GT(desktop.syntheticInput().posted().size(), before) << "the first paste began";
    deliver(Payload::Text{QStringLiteral("two")}, chatTarget(), false);
    keyTimeline(desktop, 3000ms);

    int vDowns = 0;
    int ctrlDowns = 0;
    int ctrlUps = 0;
    for (const auto& event : desktop.syntheticInput().posted()) {
        if (event.keyCode == strokeKey::v && event.kind == Kind::keyDown)
            ++vDowns;
        if (event.keyCode == strokeKey::command)
            ++(event.kind == Kind::keyDown ? ctrlDowns : ctrlUps);
    }
    EXPECT_EQ(vDowns, 1) << "only the new delivery pastes";
    EXPECT_EQ(ctrlUps, ctrlDowns) << "every Ctrl that went down came up";
    EXPECT_EQ(desktop.pasteboard().string(), QStringLiteral("two"));
}

TEST_F(HandoffTest, FollowUpsCountIntoTheLastPasteAndUndoPressesThemAll)
{
    deliverAndWait(chatTarget(), false);
    for (const auto& more : {QStringLiteral("two"), QStringLiteral("three")}) {
        std::optional<bool> ok;
        handoff.pasteMore(chat, chatTarget(), Payload::Text{more}, [&](bool done) { ok = done; });
        advance(600ms);
        EXPECT_EQ(ok, true);
    }
    ASSERT_TRUE(handoff.lastPaste);
    EXPECT_EQ(handoff.lastPaste->count, 3);

    std::optional<bool> undone;
    const auto keys = keyTimeline(
        desktop, 500ms, [&] { handoff.undoPastes(handoff.lastPaste->count, false, [&](bool ok) { undone = ok; }); });
    EXPECT_EQ(keys.size(), 6);
    EXPECT_EQ(keys.last(), (TimedKey{160, false, strokeKey::z, cmd}));
    EXPECT_EQ(undone, true);

    // Out of front, a follow-up presses nothing.
    desktop.apps().bringToFront(desktop.apps().currentApplication().processIdentifier);
    std::optional<bool> ok;
    EXPECT_TRUE(keyTimeline(desktop, 200ms, [&] {
                    handoff.pasteMore(chat, chatTarget(), Payload::Text{QStringLiteral("four")},
                                      [&](bool done) { ok = done; });
                }).isEmpty());
    EXPECT_EQ(ok, false);
}

TEST_F(HandoffTest, HeldReturnOnlyIntoTheSameField)
{
    deliverAndWait(chatTarget(), true, true);
    ASSERT_TRUE(handoff.heldReturn);
    const auto held = *handoff.heldReturn;
    focusField(search);
    std::optional<bool> pressed;
    handoff.pressHeldReturn(held.app, held.field, [&](bool ok) { pressed = ok; });
    EXPECT_EQ(pressed, false);
    focusField(box);
    const auto keys = keyTimeline(desktop, 1ms);
    EXPECT_TRUE(keys.isEmpty());
    handoff.pressHeldReturn(held.app, held.field, [&](bool ok) { pressed = ok; });
    EXPECT_EQ(pressed, true);
    const auto posted = desktop.syntheticInput().posted();
    ASSERT_EQ(posted.size(), 6) << "the paste, then Return";
    EXPECT_EQ(posted[4].keyCode, strokeKey::returnKey);
    EXPECT_EQ(posted[4].flags, 0u);
    EXPECT_FALSE(handoff.lastPaste);
}

} // namespace
} // namespace quorvel::test

namespace quorvel::test {
namespace {

TEST_F(HandoffTest, ABrowserTabTargetIsPastedOnlyWhileTheBrowserShowsItsSite)
{
    const auto browser = desktop.apps().launch(QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome"));
    const AXElement page = tree().addWindow(browser.processIdentifier, QStringLiteral("Chat"), QRectF(0, 0, 1000, 800));
    const AXElement input = addInput(page, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));
    const AXElement app = tree().applicationElement(browser.processIdentifier);
    tree().script(app, QStringLiteral("AXFocusedWindow"), page);
    tree().script(app, QStringLiteral("AXFocusedUIElement"), input);
    desktop.browsers().setAutomationAllowed(browser.bundleIdentifier, true);
    const AgentTarget target{browser.bundleIdentifier,
                             QStringLiteral("ChatGPT"),
                             false,
                             WebTab{1, 2, QStringLiteral("ChatGPT"), QStringLiteral("https://chatgpt.com/c/1")},
                             {}};
    struct Case {
        QString frontUrl;
        QString stage;
    };
    const Case cases[] = {
        {QStringLiteral("https://ChatGPT.com/other"), QStringLiteral("pasted")},
        {QStringLiteral("https://example.org/"), QStringLiteral("tab_changed")},
        {QString(), QStringLiteral("tab_changed")}, // the front page cannot be read
    };
    for (const auto& c : cases) {
        outcomes.clear();
        // The target tab shows this page by now; switching to it puts it in front.
        desktop.browsers().setTabLines(
            browser.bundleIdentifier,
            QStringLiteral("1\t1\thttps://example.org/\tOther\n1\t2\t%1\tPage\n").arg(c.frontUrl));
        deliverAndWait(target, false);
        EXPECT_EQ(handoff.trace().stage, c.stage) << qPrintable(c.frontUrl);
    }
    EXPECT_EQ(desktop.browsers().switches().last(), (sim::SimBrowserScripting::Switch{browser.bundleIdentifier, 1, 2}));

    // A tab closed since the listing cannot be switched to, and nothing is pressed.
    outcomes.clear();
    desktop.browsers().setTabLines(browser.bundleIdentifier, QStringLiteral("1\t1\thttps://chatgpt.com/\tChat\n"));
    const auto pressedBefore = desktop.syntheticInput().posted().size();
    EXPECT_EQ(deliverAndWait(target, false),
              DeliveryOutcome::failed(HandoffFailure::focusMoved(QStringLiteral("ChatGPT"))));
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("tab_select"));
    EXPECT_EQ(desktop.syntheticInput().posted().size(), pressedBefore);
}

// The browser's answer to the switch never comes: the delivery ends on time, off the main
// thread's back.
class HangingBrowserHandoffTest : public HandoffTest {
protected:
    QList<std::function<void()>> parked;
    Handoff hanging{HandoffServices{
        desktop.apps(),
        desktop.accessibility(),
        desktop.eventPoster(),
        desktop.scheduler(),
        writer,
        targets,
        timing,
        desktop.browserScripting(),
        InputFinder::FinderServices{desktop.accessibility(), desktop.eventPoster(), desktop.apps(), desktop.scheduler(),
                                    remembered, [this](std::function<void()> work) { parked.append(work); }},
        [] { return false; },
        {}}};
};

TEST_F(HangingBrowserHandoffTest, ASwitchWithoutAnswerEndsAtTabSelectAfterTwoSeconds)
{
    const auto browser = desktop.apps().launch(QStringLiteral("com.google.Chrome"), QStringLiteral("Chrome"));
    const AgentTarget target{browser.bundleIdentifier,
                             QStringLiteral("Claude"),
                             false,
                             WebTab{1, 1, QStringLiteral("Claude"), QStringLiteral("https://claude.ai/")},
                             {}};
    hanging.deliver(Payload::Text{QStringLiteral("hi")}, target, true, false, {},
                    [this](DeliveryOutcome outcome) { outcomes.append(outcome); });
    advance(1900ms);
    EXPECT_TRUE(outcomes.isEmpty());
    advance(200ms);
    ASSERT_EQ(outcomes.size(), 1);
    EXPECT_EQ(hanging.trace().stage, QStringLiteral("tab_select"));
    EXPECT_EQ(hanging.trace().ms, 2000);
    EXPECT_EQ(parked.size(), 1) << "the switch was handed to another thread";
}

TEST_F(HandoffTest, APictureNeitherSentNorHeldRecordsTheBoxsAttachmentsFirst)
{
    // The box sits in a composer with room for chips above it.
    const AXElement composer = tree().addChild(window, QStringLiteral("AXGroup"), QRectF(90, 560, 820, 190));
    const AXElement composerBox = addInput(composer, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));
    focusField(composerBox);
    const Payload picture = Payload::Image{QByteArray("png"), QSize(4, 4), {}};

    handoff.deliver(picture, chatTarget(), false, false, {},
                    [this](DeliveryOutcome outcome) { outcomes.append(outcome); });
    advance(10s);
    // Its box gives no text: whether the picture went in cannot be told, and is said.
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("arrival_unclear"));
    ASSERT_TRUE(handoff.lastPicture);
    EXPECT_EQ(handoff.lastPicture->name, QStringLiteral("ChatGPT"));
    EXPECT_EQ(handoff.lastPicture->before.container, composer);
    ASSERT_TRUE(handoff.lastPaste);
    EXPECT_EQ(handoff.lastPaste->count, 1);

    // Sent, the picture is not watched, and the last one is forgotten.
    handoff.deliver(picture, chatTarget(), true, false, {},
                    [this](DeliveryOutcome outcome) { outcomes.append(outcome); });
    advance(10s);
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("sent"));
    EXPECT_FALSE(handoff.lastPicture);
}

TEST_F(HandoffTest, APictureThatNeverShowsInTheBoxIsNotReportedAsPasted)
{
    // The box sits in a composer that shows attachments above it; its text can be read. A
    // paste shows as a change of the text or as a new attachment.
    const AXElement composer = tree().addChild(window, QStringLiteral("AXGroup"), QRectF(90, 560, 820, 190));
    const AXElement composerBox = addInput(composer, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));
    focusField(composerBox);
    const Payload picture = Payload::Image{QByteArray("png"), QSize(4, 4), {}};
    struct Case {
        const char* what;
        std::function<void()> afterThePaste; // what the application shows, half a second on
        DeliveryOutcome outcome;
        QString stage;
    };
    const Case cases[] = {
        {"nothing changes", [] {}, DeliveryOutcome::pasted(false, false), QStringLiteral("not_taken")},
        {"the text changes",
         [&] { tree().script(composerBox, QStringLiteral("AXValue"), QStringLiteral("draft\uFFFC")); },
         DeliveryOutcome::pasted(false, true), QStringLiteral("pasted")},
        {"a chip with a remove button appears",
         [&] {
             const AXElement remove = tree().addChild(composer, QStringLiteral("AXButton"), QRectF(100, 580, 20, 20));
             tree().script(remove, QStringLiteral("AXDescription"), QStringLiteral("Remove picture"));
         },
         DeliveryOutcome::pasted(false, true), QStringLiteral("pasted")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree().script(composerBox, QStringLiteral("AXValue"), QStringLiteral("draft"));
        outcomes.clear();
        deliver(picture, chatTarget(), false);
        advance(500ms);
        c.afterThePaste();
        advance(10s);
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes.first(), c.outcome);
        EXPECT_EQ(handoff.trace().stage, c.stage);
        EXPECT_EQ(bool(handoff.lastPaste), c.outcome == DeliveryOutcome::pasted(false, true))
            << "only what went in can be undone";
    }
}

// A chat page shows a pasted picture where it likes: as a chip far above the box, or in the
// page with no remove button. Only a page read whole, twice, with nothing new in it says that
// the picture was not taken; a page or box that cannot be read says nothing either way.
TEST_F(HandoffTest, APictureAnywhereInThePageAroundTheBoxCountsAsArrived)
{
    const AXElement page = tree().addChild(window, QStringLiteral("AXWebArea"), QRectF(0, 40, 1000, 760));
    const AXElement thread = tree().addChild(page, QStringLiteral("AXGroup"), QRectF(0, 40, 1000, 200));
    const AXElement composer = tree().addChild(page, QStringLiteral("AXGroup"), QRectF(90, 240, 820, 520));
    const AXElement pageBox = addInput(composer, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));
    focusField(pageBox);
    const Payload picture = Payload::Image{QByteArray("png"), QSize(4, 4), {}};
    const auto answerIn = [&](std::chrono::milliseconds time) {
        return [this, time] { tree().setResponseTime(chat.processIdentifier, time); };
    };
    struct Case {
        const char* what;
        std::function<void()> atThePaste; // as the paste key goes down
        std::function<void()> afterThePaste; // what the page shows, a moment on
        DeliveryOutcome outcome;
        QString stage;
    };
    const Case cases[] = {
        {"nothing changes", {}, {}, DeliveryOutcome::pasted(false, false), QStringLiteral("not_taken")},
        {"the picture shows in the thread, with no remove button",
         {},
         [&] { tree().addChild(thread, QStringLiteral("AXImage"), QRectF(10, 60, 300, 200)); },
         DeliveryOutcome::pasted(false, true),
         QStringLiteral("pasted")},
        {"a chip 400 points above the box",
         {},
         [&] {
             const AXElement chip = tree().addChild(composer, QStringLiteral("AXGroup"), QRectF(100, 240, 900, 300));
             const AXElement remove = tree().addChild(chip, QStringLiteral("AXButton"), QRectF(980, 240, 20, 20));
             tree().script(remove, QStringLiteral("AXDescription"), QStringLiteral("Remove picture"));
         },
         DeliveryOutcome::pasted(false, true),
         QStringLiteral("pasted")},
        // A loaded machine: the application answers too late for a while.
        {"the first read after the paste gets no answer", answerIn(500ms), answerIn(0ms),
         DeliveryOutcome::pasted(false, false), QStringLiteral("not_taken")},
        {"no read after the paste gets an answer",
         answerIn(500ms),
         {},
         DeliveryOutcome::pasted(false, true),
         QStringLiteral("arrival_unclear")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        tree().setResponseTime(chat.processIdentifier, 0ms);
        tree().script(pageBox, QStringLiteral("AXValue"), QStringLiteral("draft"));
        outcomes.clear();
        desktop.syntheticInput().onKeyEvent = [&](const sim::SimEventPoster::Posted& key) {
            if (key.kind == sim::SimEventPoster::Posted::Kind::keyDown && key.keyCode == strokeKey::v && c.atThePaste)
                c.atThePaste();
        };
        // The paste keys go down once the box is found; the verdict comes 2 s after them.
        const auto keys = keyTimeline(desktop, 300ms, [&] { deliver(picture, chatTarget(), false); });
        const auto pasteKey = std::find_if(keys.cbegin(), keys.cend(),
                                           [](const TimedKey& key) { return key.down && key.keyCode == strokeKey::v; });
        ASSERT_NE(pasteKey, keys.cend());
        // The first read, 200 ms after the paste chord, is over; the next is 200 ms away.
        advance(std::chrono::milliseconds(pasteKey->ms + 350) - 300ms);
        if (c.afterThePaste)
            c.afterThePaste();
        advance(10s);
        ASSERT_EQ(outcomes.size(), 1);
        EXPECT_EQ(outcomes.first(), c.outcome);
        EXPECT_EQ(handoff.trace().stage, c.stage);
        if (c.stage != QLatin1String("pasted")) {
            EXPECT_LE(handoff.trace().ms, pasteKey->ms + 2100) << "the verdict within two seconds of the paste";
        }
    }
    desktop.syntheticInput().onKeyEvent = {};
}

TEST_F(HandoffTest, AWindowTargetWaitsForItsWindow)
{
    const AXElement second =
        tree().addWindow(chat.processIdentifier, QStringLiteral("Second"), QRectF(1200, 0, 600, 400));
    const AgentTarget target{
        chatID, QStringLiteral("ChatGPT"), false, {}, AppWindow{QStringLiteral("Second"), QRectF(1200, 0, 600, 400)}};
    // The focused window stays the first one: the wait gives up and names the window.
    deliverAndWait(target, false);
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("window_not_shown"));
    ASSERT_EQ(outcomes.size(), 1);
    const auto* failure = std::get_if<HandoffFailure>(&outcomes[0].value);
    ASSERT_TRUE(failure);
    EXPECT_TRUE(failure->text().startsWith(QStringLiteral("ChatGPT · "))) << qPrintable(failure->text());
    (void)second;

    // A window that is gone cannot be raised.
    outcomes.clear();
    const AgentTarget gone{
        chatID, QStringLiteral("ChatGPT"), false, {}, AppWindow{QStringLiteral("Gone"), QRectF(5, 5, 50, 50)}};
    deliverAndWait(gone, false);
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("window_raise"));
}

TEST(WebTabHosts, SameHostIgnoresCaseAndNeedsHosts)
{
    EXPECT_TRUE(WebTab::sameHost(QStringLiteral("https://Claude.ai/a"), QStringLiteral("https://claude.ai/b")));
    EXPECT_FALSE(WebTab::sameHost(QStringLiteral("https://claude.ai/"), QStringLiteral("https://www.claude.ai/")));
    EXPECT_FALSE(WebTab::sameHost(QStringLiteral("about:blank"), QStringLiteral("about:blank")));
}

} // namespace
} // namespace quorvel::test
