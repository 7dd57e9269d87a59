#include "flow_fixture.h"
#include "sendlist/picker_model.h"

namespace quorvel::test {
namespace {

const QString claude = QStringLiteral("com.anthropic.claudefordesktop");
const QString chatGPT = QStringLiteral("com.openai.chat");
const QString editorID = QStringLiteral("org.example.editor");

QString nameOf(const Payload& payload)
{
    if (const auto* text = std::get_if<Payload::Text>(&payload.value()))
        return QStringLiteral("Text \"%1\"").arg(text->text);
    if (const auto* link = std::get_if<Payload::Link>(&payload.value()))
        return QStringLiteral("Page \"%1\"").arg(link->title);
    return payload.kindName();
}

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString outcomeWord(const DeliveryOutcome& outcome)
{
    if (std::holds_alternative<DeliveryOutcome::Copied>(outcome.value))
        return QStringLiteral("copied");
    if (const auto* failure = std::get_if<HandoffFailure>(&outcome.value))
        return failure->kind() == HandoffFailure::Kind::couldNotWriteClipboard
            ? QStringLiteral("couldNotWriteClipboard")
            : QStringLiteral("other failure");
    return QStringLiteral("pasted");
}

// Every step a routed capture can go on to, written down as one line per call.
class DeliverTest : public FlowTest {
protected:
    DeliverTest()
    {
        claudeApp = desktop.apps().launch(claude, QStringLiteral("Claude"));
        chatApp = desktop.apps().launch(chatGPT, QStringLiteral("ChatGPT"));
        editorApp = desktop.apps().launch(editorID, QStringLiteral("Editor"));
        desktop.defaults().set(QStringLiteral("lastAgentID"), claude);
        desktop.defaults().set(QStringLiteral("previousAgentID"), chatGPT);
        registry.refresh();

        RouteSteps& steps = flow.routeSteps();
        steps.showAfterCaptureBar = [this](const Payload& payload, std::shared_ptr<PaletteModel>, const auto&) {
            calls << QStringLiteral("showAfterCaptureBar(%1)").arg(nameOf(payload));
        };
        steps.showMarkup = [this](const Payload& payload, const auto&, std::function<void()> cancel,
                                  std::function<void(const Payload&)> done) {
            calls << QStringLiteral("showMarkup(%1)").arg(nameOf(payload));
            markupCancel = std::move(cancel);
            markupDone = std::move(done);
        };
        steps.pushOnStack = [this](const Payload& payload) {
            calls << QStringLiteral("pushOnStack(%1)").arg(nameOf(payload));
        };
        steps.askFollowUp = [this](const Payload& payload, const auto&, bool stacking) {
            calls << QStringLiteral("askFollowUp(%1, stacking %2)").arg(nameOf(payload), onOff(stacking));
        };
        steps.showQuickPicker = [this](const Payload& payload, const auto&, std::shared_ptr<PickerModel> model) {
            if (!model) {
                calls << QStringLiteral("showQuickPicker(%1)").arg(nameOf(payload));
                return;
            }
            QStringList names;
            for (const AgentTarget& agent : model->agents())
                names << agent.name;
            calls << QStringLiteral("showQuickPicker(%1, %2, here %3, last %4, folder %5)")
                         .arg(nameOf(payload), names.join(QStringLiteral(" + ")), model->hereID.value_or(QString()),
                              model->lastID.value_or(QString()), onOff(model->hasFolder));
        };
        steps.showPreview = [this](const Payload& payload, const PreviewOpening& opening, const auto&) {
            calls << QStringLiteral("showPreview(%1, %2%3%4)")
                         .arg(nameOf(payload), opening.target ? opening.target->name : QStringLiteral("nothing chosen"),
                              opening.toFolder ? QStringLiteral(", folder") : QString(),
                              opening.fromOutside ? QStringLiteral(", from outside") : QString());
        };
        steps.saveToFolder = [this](const QList<Payload>& items, const auto&, bool skipChooser) {
            QStringList names;
            for (const Payload& item : items)
                names << nameOf(item);
            calls << QStringLiteral("saveToFolder(%1, skip %2)")
                         .arg(names.join(QStringLiteral(" + ")), onOff(skipChooser));
        };
        steps.handOff = [this](const Payload& payload, const std::optional<AgentTarget>& target, const auto&,
                               bool send) {
            calls << QStringLiteral("handOff(%1, %2, send %3)")
                         .arg(nameOf(payload), target ? target->name : QStringLiteral("none"), onOff(send));
        };
        steps.showHandoffOutcome = [this](const HandoffReport& report) {
            calls << QStringLiteral("showHandoffOutcome(%1, %2, agent %3)")
                         .arg(outcomeWord(report.outcome), nameOf(report.payload),
                              report.name.value_or(QStringLiteral("none")));
        };
        preferences.setAfterPaste(AfterPaste::pasteAndSend);
    }

    AgentTarget agent(const QString& id) { return *targets.forBundleID(id); }

    RunningApplication claudeApp;
    RunningApplication chatApp;
    RunningApplication editorApp;
    QStringList calls;
    std::function<void()> markupCancel;
    std::function<void(const Payload&)> markupDone;
};

const Payload aShot = Payload::Image{QByteArray("png"), QSizeF(10, 10), QStringLiteral("shot")};
const Payload someWords = Payload::Text{QStringLiteral("hello")};

TEST_F(DeliverTest, eachRoutingGoesOnToExactlyOneStep)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        Payload payload;
        bool fromAgent = false; // the capture was made inside Claude, else in the editor
        const char* call;
        std::function<void(const SendRouting&)> after = [](const SendRouting&) {};
    };
    const auto toClaude = [this] { flow.routing().sendChoice = SendChoice{SendChoice::Agent{agent(claude)}}; };
    const QList<Case> cases = {
        {"the after-capture bar comes first",
         [this] {
             flow.routing().afterModel = kept<PaletteModel>();
             flow.routing().markupNext = true;
         },
         aShot, false, "showAfterCaptureBar(Screenshot)",
         [](const SendRouting& r) {
             EXPECT_FALSE(r.afterModel);
             EXPECT_TRUE(r.markupNext) << "the bar's own send comes back for the markup";
         }},
        {"practice takes the capture instead of the bar",
         [this] {
             flow.routing().afterModel = kept<PaletteModel>();
             flow.practiceHandler = [this](const Payload& p) {
                 calls << QStringLiteral("practice(") + nameOf(p) + QLatin1Char(')');
             };
         },
         aShot, false, "Tink; practice(Screenshot)",
         [](const SendRouting& r) { EXPECT_TRUE(r.afterModel) << "the bar is not taken while practising"; }},
        {"markup for a picture", [this] { flow.routing().markupNext = true; }, aShot, false, "showMarkup(Screenshot)",
         [](const SendRouting& r) { EXPECT_FALSE(r.markupNext); }},
        {"markup is skipped for a text", [this] { flow.routing().markupNext = true; }, someWords, false,
         "handOff(Text \"hello\", Claude, send on)", [](const SendRouting& r) { EXPECT_FALSE(r.markupNext); }},
        {"a question joins a text", [this] { flow.routing().questionNext = QStringLiteral("why?"); }, someWords, false,
         "handOff(Text \"hello\n\nwhy?\", Claude, send on)",
         [](const SendRouting& r) {
             EXPECT_FALSE(r.questionNext);
             EXPECT_TRUE(r.pendingFollowUps.isEmpty());
         }},
        {"a question joins a page link as text", [this] { flow.routing().questionNext = QStringLiteral("why?"); },
         Payload::Link{QStringLiteral("Page"), QStringLiteral("https://a.example")}, false,
         "handOff(Text \"Page\nhttps://a.example\n\nwhy?\", Claude, send on)"},
        {"a question follows a picture", [this] { flow.routing().questionNext = QStringLiteral("why?"); }, aShot, false,
         "handOff(Screenshot, Claude, send on)",
         [](const SendRouting& r) {
             ASSERT_EQ(r.pendingFollowUps.size(), 1);
             EXPECT_EQ(nameOf(r.pendingFollowUps.first()), QStringLiteral("Text \"why?\""));
         }},
        {"a question waits for the spoken follow-up",
         [this] {
             flow.routing().questionNext = QStringLiteral("why?");
             flow.routing().voiceNext = true;
         },
         aShot, false, "askFollowUp(Screenshot, stacking off)",
         [](const SendRouting& r) {
             EXPECT_EQ(r.questionNext, QStringLiteral("why?"));
             EXPECT_FALSE(r.voiceNext);
         }},
        {"the stack gets the capture and then the question",
         [this] {
             flow.routing().questionNext = QStringLiteral("why?");
             flow.routing().stackNext = true;
         },
         aShot, false, "pushOnStack(Screenshot); pushOnStack(Text \"why?\")",
         [](const SendRouting& r) {
             EXPECT_FALSE(r.stackNext);
             EXPECT_FALSE(r.questionNext);
         }},
        {"stack with a spoken follow-up",
         [this] {
             flow.routing().stackNext = true;
             flow.routing().voiceNext = true;
         },
         aShot, false, "askFollowUp(Screenshot, stacking on)",
         [](const SendRouting& r) {
             EXPECT_FALSE(r.stackNext);
             EXPECT_FALSE(r.voiceNext);
         }},
        {"clipboard destination",
         [this] {
             flow.routing().sendChoice = SendChoice{SendChoice::Clipboard{}};
             flow.routing().pendingFollowUps = {someWords};
         },
         aShot, false, "showHandoffOutcome(copied, Screenshot, agent none)",
         [](const SendRouting& r) {
             EXPECT_TRUE(r.pendingFollowUps.isEmpty());
             EXPECT_TRUE(r.sendChoice.is<SendChoice::Usual>());
         }},
        {"clipboard that refuses the write",
         [this] {
             flow.routing().sendChoice = SendChoice{SendChoice::Clipboard{}};
             desktop.clipboard().setRefusesWrites(true);
         },
         aShot, false, "showHandoffOutcome(couldNotWriteClipboard, Screenshot, agent none)"},
        {"choose destination", [this] { flow.routing().sendChoice = SendChoice{SendChoice::Choose{}}; }, aShot, false,
         "showQuickPicker(Screenshot)"},
        {"folder destination",
         [this] {
             SendRouting& r = flow.routing();
             r.sendChoice = SendChoice{SendChoice::Folder{}};
             r.pendingFollowUps = {someWords};
             r.sendFlipped = r.skipPreviewOnce = r.placeWasShown = true;
             r.sendOverride = true;
         },
         aShot, false, "saveToFolder(Screenshot + Text \"hello\", skip off)",
         [](const SendRouting& r) {
             EXPECT_TRUE(r.pendingFollowUps.isEmpty());
             EXPECT_FALSE(r.sendFlipped || r.skipPreviewOnce || r.placeWasShown || r.sendOverride);
         }},
        {"clipboard only for the usual place, with no agent known",
         [this] {
             preferences.setClipboardOnly(true);
             desktop.defaults().remove(QStringLiteral("lastAgentID"));
             flow.routing().pendingFollowUps = {someWords};
         },
         aShot, false, "showHandoffOutcome(copied, Screenshot, agent none)",
         [](const SendRouting& r) { EXPECT_TRUE(r.pendingFollowUps.isEmpty()) << "nothing is left for a later send"; }},
        {"clipboard only leaves an explicit agent alone",
         [this, toClaude] {
             preferences.setClipboardOnly(true);
             toClaude();
         },
         aShot, false, "handOff(Screenshot, Claude, send on)"},
        {"no usual target", [this] { desktop.defaults().remove(QStringLiteral("lastAgentID")); }, aShot, false,
         "showQuickPicker(Screenshot)"},
        {"ask where to send for the usual place", [this] { preferences.setAskWhereToSend(true); }, aShot, false,
         "showQuickPicker(Screenshot)"},
        {"ask where to send never asks about an explicit agent",
         [this, toClaude] {
             preferences.setAskWhereToSend(true);
             toClaude();
         },
         aShot, false, "handOff(Screenshot, Claude, send on)"},
        {"a capture inside the usual agent asks between the two agents", [] {}, aShot, true,
         "showQuickPicker(Screenshot, Claude + ChatGPT, here com.anthropic.claudefordesktop, last com.openai.chat, "
         "folder off)"},
        {"not when the Send list showed the place already", [this] { flow.routing().placeWasShown = true; }, aShot,
         true, "handOff(Screenshot, Claude, send on)", [](const SendRouting& r) { EXPECT_FALSE(r.placeWasShown); }},
        {"the preview", [this] { preferences.setPreview(PreviewKind::screenshot, true); }, aShot, false,
         "showPreview(Screenshot, Claude)"},
        {"the preview skipped once",
         [this] {
             preferences.setPreview(PreviewKind::screenshot, true);
             flow.routing().skipPreviewOnce = true;
         },
         aShot, false, "handOff(Screenshot, Claude, send on)",
         [](const SendRouting& r) { EXPECT_FALSE(r.skipPreviewOnce); }},
        {"a flipped send pastes without Return", [this] { flow.routing().sendFlipped = true; }, aShot, false,
         "handOff(Screenshot, Claude, send off)", [](const SendRouting& r) { EXPECT_FALSE(r.sendFlipped); }},
    };
    flow.setSoundPlayer([this](const QString& name) { calls << name; });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        flow.routing() = SendRouting{};
        flow.practiceHandler = nullptr;
        preferences.setClipboardOnly(false);
        preferences.setAskWhereToSend(false);
        preferences.setPreview(PreviewKind::screenshot, false);
        desktop.clipboard().setRefusesWrites(false);
        desktop.defaults().set(QStringLiteral("lastAgentID"), claude);
        c.arrange();
        flow.deliver(c.payload, c.fromAgent ? claudeApp : editorApp);
        EXPECT_EQ(calls.join(QStringLiteral("; ")), QString::fromUtf8(c.call));
        c.after(flow.routing());
    }
}

TEST_F(DeliverTest, clipboardOnlyLeavesTheEngineWithAFreshTrace)
{
    preferences.setClipboardOnly(true);
    flow.routing().pendingFollowUps = {someWords};
    advance(5s);
    flow.deliver(someWords, editorApp);
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("clipboard_only"));
    EXPECT_EQ(handoff.trace().agent, std::nullopt);
    EXPECT_EQ(handoff.trace().ms, 0);
    EXPECT_FALSE(handoff.heldReturn.has_value());
    EXPECT_EQ(desktop.clipboard().string(), QStringLiteral("hello"));

    desktop.clipboard().setRefusesWrites(true);
    calls.clear();
    flow.deliver(aShot, editorApp);
    EXPECT_EQ(handoff.trace().stage, QStringLiteral("clipboard"));
    EXPECT_EQ(calls, QStringList{QStringLiteral("showHandoffOutcome(couldNotWriteClipboard, Screenshot, agent none)")});
}

TEST_F(DeliverTest, droppingTheMarkupClearsWhatWaitedAndMarkedUpPicturesGoOn)
{
    SendRouting& r = flow.routing();
    r.markupNext = true;
    r.questionNext = QStringLiteral("why?");
    r.voiceNext = r.stackNext = true;
    r.sendOverride = true;
    r.pendingFollowUps = {someWords};
    flow.deliver(aShot, editorApp);
    ASSERT_TRUE(markupCancel);
    markupCancel();
    EXPECT_FALSE(r.questionNext || r.voiceNext || r.stackNext || r.sendOverride);
    EXPECT_TRUE(r.pendingFollowUps.isEmpty());

    calls.clear();
    r.markupNext = true;
    flow.deliver(aShot, editorApp);
    markupDone(Payload::Image{QByteArray("marked"), QSizeF(10, 10), std::nullopt});
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("showMarkup(Screenshot)"),
                           QStringLiteral("handOff(Screenshot, Claude, send on)")}));
}

// Content that a run from outside took unasked is seen before it goes anywhere: every
// destination opens the preview, which never offers Return, and a later run of the user's
// own does not take the confirmation away.
TEST_F(DeliverTest, aCaptureOwedAConfirmationOpensThePreviewWhateverItsDestination)
{
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool fromAgent = false;
        const char* call;
    };
    const Case cases[] = {
        {"the usual place", [] {}, false, "showPreview(Text \"hello\", Claude, from outside)"},
        {"an agent by name", [this] { flow.routing().sendChoice = SendChoice{SendChoice::Agent{agent(chatGPT)}}; },
         false, "showPreview(Text \"hello\", ChatGPT, from outside)"},
        {"the clipboard", [this] { flow.routing().sendChoice = SendChoice{SendChoice::Clipboard{}}; }, false,
         "showPreview(Text \"hello\", nothing chosen, from outside)"},
        {"the folder", [this] { flow.routing().sendChoice = SendChoice{SendChoice::Folder{}}; }, false,
         "showPreview(Text \"hello\", nothing chosen, folder, from outside)"},
        {"the quick picker", [this] { flow.routing().sendChoice = SendChoice{SendChoice::Choose{}}; }, false,
         "showPreview(Text \"hello\", nothing chosen, from outside)"},
        {"asking where to send", [this] { preferences.setAskWhereToSend(true); }, false,
         "showPreview(Text \"hello\", nothing chosen, from outside)"},
        {"the two-agent question", [] {}, true, "showPreview(Text \"hello\", Claude, from outside)"},
        {"clipboard only", [this] { preferences.setClipboardOnly(true); }, false,
         "showPreview(Text \"hello\", nothing chosen, from outside)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        flow.routing() = SendRouting{};
        preferences.setClipboardOnly(false);
        preferences.setAskWhereToSend(false);
        desktop.clipboard().write({{Pasteboard::textType, QByteArray("the user's own")}});
        flow.run(RunRequest{.action = AppAction::clipboard,
                            .choice = {},
                            .voice = false,
                            .stack = false,
                            .prompt = std::nullopt,
                            .source = QStringLiteral("link"),
                            .after = nullptr,
                            .markup = false,
                            .send = false,
                            .confirmBeforeSending = true});
        flow.routing().questionNext.reset();
        c.arrange();
        flow.deliver(someWords, c.fromAgent ? claudeApp : editorApp);
        EXPECT_EQ(calls.join(QStringLiteral("; ")), QString::fromUtf8(c.call));
        EXPECT_EQ(desktop.clipboard().string(), QStringLiteral("the user's own")) << "nothing went anywhere";
        EXPECT_EQ(flow.routing().unconfirmedCaptures, 0);
    }

    // Two runs from outside, a run of the user's own between them: each capture from
    // outside is still owed its preview.
    calls.clear();
    flow.routing() = SendRouting{};
    preferences.setClipboardOnly(false);
    RunRequest fromOutside{.action = AppAction::fullScreen,
                           .choice = {},
                           .voice = false,
                           .stack = false,
                           .prompt = std::nullopt,
                           .source = QStringLiteral("link"),
                           .after = nullptr,
                           .markup = false,
                           .send = false,
                           .confirmBeforeSending = true};
    flow.run(fromOutside);
    flow.run(fromOutside);
    flow.run(RunRequest{.action = AppAction::screenshot,
                        .choice = {},
                        .voice = false,
                        .stack = false,
                        .prompt = std::nullopt,
                        .source = QStringLiteral("shortcut"),
                        .after = nullptr,
                        .markup = false,
                        .send = std::nullopt,
                        .confirmBeforeSending = false});
    flow.deliver(aShot, editorApp);
    flow.deliver(aShot, editorApp);
    flow.deliver(aShot, editorApp);
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("showPreview(Screenshot, Claude, from outside)"),
                           QStringLiteral("showPreview(Screenshot, Claude, from outside)"),
                           QStringLiteral("handOff(Screenshot, Claude, send on)")}));

    // A run from outside whose capture came to nothing owes nothing more.
    calls.clear();
    flow.run(fromOutside);
    flow.captureCameToNothing();
    flow.deliver(aShot, editorApp);
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Screenshot, Claude, send off)")});
}

} // namespace
} // namespace quorvel::test
