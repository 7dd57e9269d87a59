#include "flow_fixture.h"
#include "platform/background_queue.h"
#include "platform/sim/sim_accessibility.h"

#include <QThreadPool>

namespace quorvel::test {
namespace {

using Notes = QList<std::pair<QString, QVariantMap>>;

const QString dictationHint =
    QStringLiteral("Speak now. Nothing is sent until you stop, and the message stays unsent.");

class RunTest : public FlowTest {
protected:
    void runAction(AppAction action, SendChoice choice = {}, const QString& source = QStringLiteral("shortcut"))
    {
        RunRequest request;
        request.action = action;
        request.choice = std::move(choice);
        request.source = source;
        flow.run(request);
    }
    std::optional<QString> lastAction() const { return desktop.defaults().text(QStringLiteral("lastAction")); }

    void pretendRecording() { flow.setRecorder(kept<AreaRecorder>()); }
};

TEST_F(RunTest, eachActionReachesItsStarterAndIsNotedAndRemembered)
{
    const struct {
        AppAction action;
        const char* starter;
        bool noted; // "action_run"; the Send list notes "send_list_opened" instead
    } cases[] = {
        {AppAction::screenshot, "startScreenshot(window false, markup false)", true},
        {AppAction::record, "startRecording", true},
        {AppAction::file, "takeFiles", true},
        {AppAction::dictate, "startDictation: ", true},
        {AppAction::voiceCommand, "startVoiceCommand", true},
        {AppAction::selection, "takeSelection(link false)", true},
        {AppAction::page, "takePage", true},
        {AppAction::palette, "openSendList", false},
        {AppAction::window, "startScreenshot(window true, markup false)", true},
        {AppAction::fullScreen, "captureFullScreen", true},
        {AppAction::clipboard, "takeClipboard", true},
        {AppAction::textFromArea, "startTextFromArea", true},
        {AppAction::selectionWithLink, "takeSelection(link true)", true},
        {AppAction::screenshotToClipboard, "startScreenshot(window false, markup false)", true},
        {AppAction::longScreenshot, "startLongScreenshot", true},
        {AppAction::screenshotMarkup, "startScreenshot(window false, markup true)", true},
    };
    for (const auto& example : cases) {
        const QString name = rawValue(example.action);
        SCOPED_TRACE(name.toStdString());
        started.clear();
        usage.clear();
        desktop.defaults().set(QStringLiteral("lastAction"), QStringLiteral("page"));

        runAction(example.action);

        QString expected = QString::fromUtf8(example.starter);
        if (example.action == AppAction::dictate)
            expected += dictationHint;
        EXPECT_EQ(started, QStringList{expected});
        const Notes taken = notes();
        ASSERT_EQ(taken.size(), 1);
        EXPECT_EQ(taken[0].first, example.noted ? QStringLiteral("action_run") : QStringLiteral("send_list_opened"));
        if (example.noted) {
            EXPECT_EQ(taken[0].second.value(QStringLiteral("action")).toString(), name);
        }
        EXPECT_EQ(lastAction(), example.noted ? name : QStringLiteral("page")) << "the Send list is never remembered";
    }
}

TEST_F(RunTest, theRunNoteCarriesExactlyItsEightProperties)
{
    flow.stack().append(Payload(Payload::Text{QStringLiteral("waiting")}));
    RunRequest request;
    request.action = AppAction::window;
    request.choice = SendChoice{SendChoice::Folder{}};
    request.voice = true;
    request.prompt = QStringLiteral("What is this?");
    request.source = QStringLiteral("action-menu");
    request.markup = true;
    flow.run(request);

    const QVariantMap expected{
        {QStringLiteral("action"), QStringLiteral("window")},
        {QStringLiteral("source"), QStringLiteral("action-menu")},
        {QStringLiteral("voice"), true},
        {QStringLiteral("stack"), true},
        {QStringLiteral("prompt"), true},
        {QStringLiteral("target"), QStringLiteral("folder")},
        {QStringLiteral("markup"), true},
        {QStringLiteral("custom"), true},
    };
    ASSERT_EQ(notes().size(), 1);
    EXPECT_EQ(notes()[0], std::pair(QStringLiteral("action_run"), expected));
    EXPECT_EQ(flow.routing().questionNext, std::nullopt) << "nothing is asked of a folder";
}

TEST_F(RunTest, theNoteNamesTheDestinationAndTheKindOfTrigger)
{
    const AgentTarget agent{QStringLiteral("com.example.agent"), QStringLiteral("Agent"), false, {}, {}};
    const struct {
        SendChoice choice;
        const char* source;
        const char* target;
        bool custom;
    } cases[] = {
        {SendChoice{SendChoice::Agent{agent}}, "list", "picked", false},
        {SendChoice{}, "shortcut", "usual", false},
        {SendChoice{SendChoice::Clipboard{}}, "menu", "clipboard", false},
        {SendChoice{SendChoice::Choose{}}, "list-more", "list", false},
        {SendChoice{SendChoice::Folder{}}, "home", "folder", false},
        {SendChoice{}, "action", "usual", true},
        {SendChoice{}, "action-list", "usual", true},
        {SendChoice{}, "link", "usual", false},
    };
    for (const auto& example : cases) {
        usage.clear();
        runAction(AppAction::screenshot, example.choice, QString::fromUtf8(example.source));
        ASSERT_EQ(notes().size(), 1);
        const QVariantMap properties = notes()[0].second;
        EXPECT_EQ(properties.value(QStringLiteral("target")).toString(), QString::fromUtf8(example.target))
            << example.source;
        EXPECT_EQ(properties.value(QStringLiteral("custom")).toBool(), example.custom) << example.source;
        EXPECT_EQ(properties.value(QStringLiteral("stack")).toBool(), false);
    }
}

TEST_F(RunTest, setsTheRoutingOfTheSendAfresh)
{
    // What an earlier send left behind.
    SendRouting& routing = flow.routing();
    routing.pendingFollowUps = {Payload(Payload::Text{QStringLiteral("old")})};
    routing.skipPreviewOnce = true;
    routing.sendFlipped = true;
    routing.afterRect = QRectF(1, 2, 3, 4);

    RunRequest request;
    request.action = AppAction::screenshot;
    request.choice = SendChoice{SendChoice::Choose{}};
    request.voice = true;
    request.stack = true;
    request.source = QStringLiteral("list-more");
    request.markup = true;
    request.send = false;
    flow.run(request);

    EXPECT_EQ(routing.sendChoice, SendChoice{SendChoice::Choose{}});
    EXPECT_EQ(routing.lastChoice, SendChoice{SendChoice::Choose{}});
    EXPECT_TRUE(routing.placeWasShown);
    EXPECT_TRUE(routing.pendingFollowUps.isEmpty());
    EXPECT_TRUE(routing.stackNext);
    EXPECT_TRUE(routing.voiceNext);
    EXPECT_FALSE(routing.skipPreviewOnce);
    EXPECT_FALSE(routing.sendFlipped);
    EXPECT_EQ(routing.sendOverride, false);
    EXPECT_TRUE(routing.markupNext);
    EXPECT_EQ(routing.afterRect, std::nullopt);

    runAction(AppAction::screenshot, SendChoice{}, QStringLiteral("shortcut"));
    EXPECT_FALSE(routing.placeWasShown) << "only a source beginning with \"list\" shows the place";
    EXPECT_EQ(routing.sendOverride, std::nullopt);
}

TEST_F(RunTest, theQuestionComesFromTheRunOrFromThePromptAddedToTheAction)
{
    Prompt added;
    added.id = QUuid::createUuid();
    added.text = QStringLiteral("  Explain this.  ");
    added.addTo = AppAction::voiceCommand;
    Prompt forShots = added;
    forShots.id = QUuid::createUuid();
    forShots.addTo = AppAction::screenshot;
    preferences.setPrompts({added, forShots});

    runAction(AppAction::screenshot);
    EXPECT_EQ(flow.routing().questionNext, QStringLiteral("Explain this."));

    RunRequest asked;
    asked.action = AppAction::screenshot;
    asked.prompt = QStringLiteral("Why?");
    flow.run(asked);
    EXPECT_EQ(flow.routing().questionNext, QStringLiteral("Why?"));

    runAction(AppAction::voiceCommand);
    EXPECT_EQ(flow.routing().questionNext, std::nullopt) << "a voice command takes no question";
    runAction(AppAction::selection);
    EXPECT_EQ(flow.routing().questionNext, std::nullopt);
}

TEST_F(RunTest, listeningActionsTakeNoSpokenFollowUpAndNoBar)
{
    const auto model = kept<PaletteModel>();
    for (const auto& [action, keeps] : {std::pair{AppAction::dictate, false}, std::pair{AppAction::voiceCommand, false},
                                        std::pair{AppAction::screenshot, true}}) {
        RunRequest request;
        request.action = action;
        request.voice = true;
        request.after = model;
        request.source = QStringLiteral("list-more");
        flow.run(request);
        EXPECT_EQ(flow.routing().voiceNext, keeps) << rawValue(action).toStdString();
        EXPECT_EQ(flow.routing().afterModel == model, keeps) << rawValue(action).toStdString();
    }
}

TEST_F(RunTest, theClipboardDestinationDropsEverythingThatWouldGoWithTheCapture)
{
    flow.routing().pendingFollowUps = {Payload(Payload::Text{QStringLiteral("old")})};
    RunRequest request;
    request.action = AppAction::screenshot;
    request.choice = SendChoice{SendChoice::Clipboard{}};
    request.voice = true;
    request.stack = true;
    request.prompt = QStringLiteral("Why?");
    flow.run(request);

    const SendRouting& routing = flow.routing();
    EXPECT_EQ(routing.sendChoice, SendChoice{SendChoice::Clipboard{}});
    EXPECT_FALSE(routing.voiceNext);
    EXPECT_FALSE(routing.stackNext);
    EXPECT_EQ(routing.questionNext, std::nullopt);
    EXPECT_TRUE(routing.pendingFollowUps.isEmpty());
}

TEST_F(RunTest, screenshotToClipboardIsNotedAsUsualAndStillEndsOnTheClipboard)
{
    runAction(AppAction::screenshotToClipboard);
    EXPECT_EQ(notes()[0].second.value(QStringLiteral("target")).toString(), QStringLiteral("usual"));
    EXPECT_EQ(flow.routing().sendChoice, SendChoice{SendChoice::Clipboard{}});
    EXPECT_EQ(flow.routing().lastChoice, SendChoice{}) << "the clipboard is not remembered for a repeat";
}

TEST_F(RunTest, repeatRunsTheRememberedActionToTheRememberedPlace)
{
    const AgentTarget agent{QStringLiteral("com.example.agent"), QStringLiteral("Agent"), false, {}, {}};
    const struct {
        std::optional<QString> stored;
        SendChoice remembered;
        const char* starter;
        SendChoice goesTo;
    } cases[] = {
        {std::nullopt, SendChoice{SendChoice::Agent{agent}}, "startScreenshot(window false, markup false)",
         SendChoice{SendChoice::Agent{agent}}},
        {QStringLiteral("nonsense"), SendChoice{SendChoice::Choose{}}, "startScreenshot(window false, markup false)",
         SendChoice{}},
        {QStringLiteral("page"), SendChoice{SendChoice::Folder{}}, "takePage", SendChoice{SendChoice::Folder{}}},
    };
    for (const auto& example : cases) {
        if (example.stored)
            desktop.defaults().set(QStringLiteral("lastAction"), *example.stored);
        else
            desktop.defaults().remove(QStringLiteral("lastAction"));
        flow.routing().lastChoice = example.remembered;
        started.clear();
        usage.clear();

        RunRequest request;
        request.action = AppAction::repeatLast;
        request.choice = SendChoice{SendChoice::Clipboard{}}; // a repeat ignores what it is given
        request.voice = true;
        request.prompt = QStringLiteral("ignored");
        request.source = QStringLiteral("shortcut");
        flow.run(request);

        EXPECT_EQ(started, QStringList{QString::fromUtf8(example.starter)});
        EXPECT_EQ(flow.routing().sendChoice, example.goesTo);
        EXPECT_FALSE(flow.routing().voiceNext);
        ASSERT_EQ(notes().size(), 1) << "only the repeated run is noted";
        EXPECT_EQ(notes()[0].second.value(QStringLiteral("source")).toString(), QStringLiteral("repeat"));
        EXPECT_EQ(notes()[0].second.value(QStringLiteral("prompt")).toBool(), false);
        EXPECT_NE(lastAction(), QStringLiteral("repeatLast"));
    }

    // Repeating twice repeats the same action.
    runAction(AppAction::repeatLast);
    runAction(AppAction::repeatLast);
    EXPECT_EQ(started.mid(started.size() - 2), (QStringList{QStringLiteral("takePage"), QStringLiteral("takePage")}));
}

TEST_F(RunTest, aSecondPressEndsTheRunningSessionWithoutTouchingTheSend)
{
    const auto press = [&](AppAction action) {
        started.clear();
        usage.clear();
        flow.routing().sendChoice = SendChoice{SendChoice::Folder{}};
        desktop.defaults().set(QStringLiteral("lastAction"), QStringLiteral("page"));
        runAction(action, SendChoice{SendChoice::Clipboard{}});
    };

    pretendRecording();
    press(AppAction::record);
    EXPECT_EQ(started, QStringList{QStringLiteral("startRecording")});
    EXPECT_TRUE(notes().isEmpty());
    EXPECT_EQ(lastAction(), QStringLiteral("page"));
    EXPECT_EQ(flow.routing().sendChoice, SendChoice{SendChoice::Clipboard{}}) << "only the destination adjustment runs";
    flow.setRecorder(nullptr);

    for (const AppAction kind : {AppAction::dictate, AppAction::voiceCommand}) {
        flow.setListeningKind(kind);
        press(kind);
        EXPECT_EQ(started.size(), 1);
        EXPECT_TRUE(notes().isEmpty()) << rawValue(kind).toStdString();
        EXPECT_EQ(lastAction(), QStringLiteral("page"));
    }

    // Listening of the other kind is no second press.
    flow.setListeningKind(AppAction::voiceCommand);
    press(AppAction::dictate);
    EXPECT_EQ(notes().size(), 1);
    EXPECT_EQ(lastAction(), QStringLiteral("dictate"));
}

TEST_F(RunTest, theSendListIsNotedOnlyWhenItOpensAndLeavesTheSendAsItWas)
{
    flow.routing().sendChoice = SendChoice{SendChoice::Folder{}};
    runAction(AppAction::palette, SendChoice{}, QStringLiteral("mouse"));
    EXPECT_EQ(notes(),
              (Notes{{QStringLiteral("send_list_opened"), {{QStringLiteral("source"), QStringLiteral("mouse")}}}}));
    EXPECT_EQ(flow.routing().sendChoice, SendChoice{SendChoice::Folder{}});

    usage.clear();
    flow.panels().sendList.show(new FloatingPanel(desktop.screens(), ColorScheme::light, new QWidget));
    runAction(AppAction::palette);
    EXPECT_TRUE(notes().isEmpty()) << "the press closes the open list";
    EXPECT_EQ(started.last(), QStringLiteral("openSendList"));
}

TEST_F(RunTest, takeSendFlagAnswersFromTheOverrideElseTheSettingAndResets)
{
    const struct {
        std::optional<bool> override;
        AfterPaste setting;
        bool flipped;
        bool sends;
    } cases[] = {
        {false, AfterPaste::pasteAndSend, false, false},       {true, AfterPaste::pasteOnly, false, true},
        {std::nullopt, AfterPaste::pasteOnly, true, false},    {std::nullopt, AfterPaste::pasteOnly, false, false},
        {std::nullopt, AfterPaste::pasteAndSend, false, true}, {std::nullopt, AfterPaste::pasteAndSend, true, false},
        {std::nullopt, AfterPaste::choose, false, false},      {std::nullopt, AfterPaste::choose, true, true},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(testing::Message() << int(example.setting) << " flipped " << example.flipped);
        preferences.setAfterPaste(example.setting);
        flow.routing().sendOverride = example.override;
        flow.routing().sendFlipped = example.flipped;
        EXPECT_EQ(flow.takeSendFlag(), example.sends);
        EXPECT_FALSE(flow.routing().sendFlipped);
        EXPECT_EQ(flow.routing().sendOverride, std::nullopt);
        EXPECT_EQ(flow.takeSendFlag(), example.setting == AfterPaste::pasteAndSend) << "the setting alone";
    }
}

TEST_F(RunTest, everyRunPreparesTheUsualAgentWhateverTheDestination)
{
    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
    const RunningApplication chat = desktop.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    preferences.setPinnedTargetID(QStringLiteral("com.openai.chat"));
    const auto prepared = [&] {
        backgroundPool().waitForDone();
        return desktop.axTree().stored(desktop.axTree().applicationElement(chat.processIdentifier),
                                       QStringLiteral("AXManualAccessibility")) == std::optional<AXValue>(true);
    };
    ASSERT_FALSE(prepared());

    runAction(AppAction::palette, SendChoice{SendChoice::Clipboard{}});
    EXPECT_TRUE(prepared());
}

} // namespace
} // namespace quorvel::test
