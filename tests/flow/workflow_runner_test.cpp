#include "flow/workflow_runner.h"
#include "delivery/save_folder.h"
#include "flow_fixture.h"
#include "sendlist/palette_model.h"

namespace quorvel::test {
namespace {

const QString workflowAgentID = QStringLiteral("com.anthropic.claudefordesktop");
const QString otherAgentID = QStringLiteral("com.openai.chat");
const QString goneAgentID = QStringLiteral("org.example.gone");

Prompt savedPrompt(const QString& name, const QString& text)
{
    return Prompt{QUuid::createUuid(), name, text, std::nullopt};
}

// A run as one line: action, destination, voice, prompt, markup and the send answer.
QString describeRun(const std::variant<RunRequest, MissingWorkflowApp>& plan)
{
    if (const auto* missing = std::get_if<MissingWorkflowApp>(&plan))
        return QStringLiteral("missing: ") + missing->title;
    const RunRequest& run = std::get<RunRequest>(plan);
    QString to;
    if (const auto* agent = std::get_if<SendChoice::Agent>(&run.choice.value))
        to = QStringLiteral("agent ") + agent->target.bundleID;
    else if (run.choice.is<SendChoice::Usual>())
        to = QStringLiteral("usual");
    else if (run.choice.is<SendChoice::Clipboard>())
        to = QStringLiteral("clipboard");
    else if (run.choice.is<SendChoice::Choose>())
        to = QStringLiteral("choose");
    else
        to = QStringLiteral("folder");
    const QString send =
        run.send ? (*run.send ? QStringLiteral("send") : QStringLiteral("no send")) : QStringLiteral("setting");
    return QStringLiteral("%1 → %2, voice %3, prompt %4, markup %5, %6, from %7")
        .arg(rawValue(run.action), to, run.voice ? QStringLiteral("on") : QStringLiteral("off"),
             run.prompt.value_or(QStringLiteral("none")), run.markup ? QStringLiteral("on") : QStringLiteral("off"),
             send, run.source);
}

TEST(WorkflowRun, turnsAWorkflowIntoOneRunOfItsCapture)
{
    const Prompt review = savedPrompt(QStringLiteral("Review"), QStringLiteral("  Review this.  "));
    const QList<Prompt> prompts{review};
    const SendChoice pickedInList{
        SendChoice::Agent{AgentTarget{otherAgentID, QStringLiteral("ChatGPT"), false, {}, {}}}};
    const auto make = [&](AppAction capture, CustomAction::Place place, CustomAction::Ending ending, bool voice,
                          bool markUp, bool withPrompt) {
        CustomAction workflow;
        workflow.id = QUuid::createUuid();
        workflow.name = QStringLiteral("Flow");
        workflow.capture = capture;
        workflow.place = std::move(place);
        workflow.ending = ending;
        workflow.voice = voice;
        workflow.markUp = markUp;
        if (withPrompt)
            workflow.promptID = review.id;
        return workflow;
    };
    using Ending = CustomAction::Ending;
    using Place = CustomAction::Place;
    const struct {
        const char* what;
        CustomAction workflow;
        SendChoice choice;
        QString run;
    } cases[] = {
        {"the usual place takes the list's stop, with everything asked for",
         make(AppAction::screenshot, Place::usual(), Ending::setting, true, true, true), pickedInList,
         QStringLiteral("screenshot → agent com.openai.chat, voice on, prompt Review this., markup on, setting, from "
                        "action-list")},
        {"paste and send overrides the setting",
         make(AppAction::window, Place::usual(), Ending::pasteAndSend, false, false, false), SendChoice{},
         QStringLiteral("window → usual, voice off, prompt none, markup off, send, from action-list")},
        {"paste only", make(AppAction::fullScreen, Place::choose(), Ending::pasteOnly, false, false, false),
         pickedInList,
         QStringLiteral("fullScreen → choose, voice off, prompt none, markup off, no send, from action-list")},
        {"the clipboard takes neither prompt nor voice, and nothing is pressed",
         make(AppAction::screenshot, Place::clipboard(), Ending::pasteAndSend, true, true, true), SendChoice{},
         QStringLiteral("screenshot → clipboard, voice off, prompt none, markup off, setting, from action-list")},
        {"a folder takes no prompt and nothing is pressed",
         make(AppAction::screenshot, Place::folder(), Ending::pasteAndSend, true, true, true), SendChoice{},
         QStringLiteral("screenshot → folder, voice on, prompt none, markup on, setting, from action-list")},
        {"dictation is not followed by more speech",
         make(AppAction::dictate, Place::app(workflowAgentID), Ending::setting, true, false, false), SendChoice{},
         QStringLiteral("dictate → agent com.anthropic.claudefordesktop, voice off, prompt none, markup off, setting, "
                        "from action-list")},
        {"a recording is not marked up", make(AppAction::record, Place::usual(), Ending::setting, false, true, false),
         SendChoice{}, QStringLiteral("record → usual, voice off, prompt none, markup off, setting, from action-list")},
        {"an app that is gone",
         make(AppAction::screenshot, Place::app(goneAgentID), Ending::setting, false, false, false), SendChoice{},
         QStringLiteral("missing: “Flow” can't find its app")},
    };
    const auto targetFor = [](const QString& bundleID) -> std::optional<AgentTarget> {
        if (bundleID == goneAgentID)
            return std::nullopt;
        return AgentTarget{bundleID, QStringLiteral("App"), false, {}, {}};
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describeRun(workflowRun(c.workflow, QStringLiteral("action-list"), c.choice, prompts, targetFor, {})),
                  c.run);
    }
}

TEST(WorkflowRun, aWorkflowWithoutANameIsNamedByWhatItDoes)
{
    CustomAction workflow;
    workflow.name = QStringLiteral("  \n ");
    workflow.place = CustomAction::Place::app(goneAgentID);
    const auto plan = workflowRun(
        workflow, QStringLiteral("action"), {}, {}, [](const QString&) { return std::nullopt; },
        [](const QString&) { return QStringLiteral("Old Agent"); });
    EXPECT_EQ(describeRun(plan),
              QStringLiteral("missing: “%1” can't find its app").arg(workflow.summary({}, [](const QString&) {
                  return QStringLiteral("Old Agent");
              })));
}

TEST(WorkflowCapture, theSendsActionElseTheLastOneElseAScreenshot)
{
    const struct {
        const char* what;
        std::optional<AppAction> sendAction;
        std::optional<QString> lastAction;
        AppAction capture;
    } cases[] = {
        {"the bar's own send", AppAction::record, QStringLiteral("selection"), AppAction::record},
        {"nothing known of the send: the last action", std::nullopt, QStringLiteral("page"), AppAction::page},
        {"no last action", std::nullopt, std::nullopt, AppAction::screenshot},
        {"a last action of no known name", std::nullopt, QStringLiteral("teleport"), AppAction::screenshot},
        {"a voice command cannot be held", std::nullopt, QStringLiteral("voiceCommand"), AppAction::screenshot},
        {"nor a marked-up screenshot", AppAction::screenshotMarkup, QStringLiteral("file"), AppAction::screenshot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(workflowCapture(c.sendAction, c.lastAction), c.capture);
    }
}

// The flow with its starters logged, Claude as the usual agent and ChatGPT running.
class WorkflowFlowTest : public FlowTest {
protected:
    WorkflowFlowTest()
    {
        desktop.apps().launch(workflowAgentID, QStringLiteral("Claude"));
        desktop.apps().launch(otherAgentID, QStringLiteral("ChatGPT"));
        desktop.defaults().set(QStringLiteral("lastAgentID"), workflowAgentID);
        registry.start();
        preferences.setPrompts({savedPrompt(QStringLiteral("Fix"), QStringLiteral("Fix it.")),
                                savedPrompt(QStringLiteral("Explain"), QStringLiteral("Explain it."))});
    }

    std::shared_ptr<PaletteModel> model()
    {
        return PaletteModel::make(
            PaletteModel::Services{preferences, desktop.defaults(), registry, targets, concealed, saveFolder, {}},
            std::nullopt, 0);
    }

    void selectStop(PaletteModel& palette, PaletteStop::Kind kind, const QString& agentID = {})
    {
        const auto& stops = palette.stops();
        for (int index = 0; index < stops.size(); ++index)
            if (stops[index].kind == kind && stops[index].agentID == agentID)
                return palette.setStopIndex(index);
        FAIL() << "no such stop";
    }

    void run(AppAction action, std::shared_ptr<PaletteModel> after = nullptr)
    {
        RunRequest request;
        request.action = action;
        request.source = QStringLiteral("list");
        request.after = std::move(after);
        flow.run(request);
    }

    SaveFolder saveFolder{desktop.defaults(), [](const FolderPickerRequest&, auto done) { done(std::nullopt); }};
};

TEST_F(WorkflowFlowTest, runningAWorkflowStartsItsCaptureWithItsRoutingOrTellsItsAppIsGone)
{
    preferences.setAfterPaste(AfterPaste::pasteOnly);
    CustomAction workflow;
    workflow.id = QUuid::createUuid();
    workflow.capture = AppAction::window;
    workflow.ending = CustomAction::Ending::pasteAndSend;
    workflow.promptID = preferences.prompts().at(1).id;
    flow.runWorkflow(workflow, QStringLiteral("action"));
    EXPECT_EQ(started, QStringList{QStringLiteral("startScreenshot(window true, markup false)")});
    EXPECT_EQ(flow.routing().questionNext, std::optional<QString>(QStringLiteral("Explain it.")));
    EXPECT_TRUE(flow.takeSendFlag()) << "Return follows, whatever the setting says";
    ASSERT_FALSE(notes().isEmpty());
    EXPECT_EQ(notes().last().second.value(QStringLiteral("custom")), true);

    started.clear();
    workflow.name = QStringLiteral("To the old agent");
    workflow.place = CustomAction::Place::app(goneAgentID);
    flow.runWorkflow(workflow, QStringLiteral("action-menu"));
    EXPECT_TRUE(started.isEmpty());
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("“To the old agent” can't find its app"));
    EXPECT_EQ(resultView()->fields().message, missingWorkflowAppMessage());
    EXPECT_EQ(resultView()->fields().lifetime, Flow::resultLifetime);

    // Installed but not running still runs.
    started.clear();
    desktop.apps().install(goneAgentID, QStringLiteral("Old Agent"));
    flow.runWorkflow(workflow, QStringLiteral("action-menu"));
    EXPECT_EQ(started, QStringList{QStringLiteral("startScreenshot(window true, markup false)")});
    ASSERT_TRUE(flow.routing().sendChoice.is<SendChoice::Agent>());
    EXPECT_EQ(std::get<SendChoice::Agent>(flow.routing().sendChoice.value).target.bundleID, goneAgentID);
}

TEST_F(WorkflowFlowTest, savingMapsTheBarsChoicesOntoANewWorkflow)
{
    const struct {
        const char* what;
        std::optional<PaletteStop::Kind> stop;
        QString agentID;
        std::optional<int> question;
        CustomAction::Place place;
        bool withPrompt;
    } cases[] = {
        {"the usual stop", std::nullopt, {}, std::nullopt, CustomAction::Place::usual(), false},
        {"another agent, with the second prompt", PaletteStop::Kind::agent, otherAgentID, 1,
         CustomAction::Place::app(otherAgentID), true},
        {"choosing later", PaletteStop::Kind::choose, {}, std::nullopt, CustomAction::Place::choose(), false},
        {"the folder", PaletteStop::Kind::folder, {}, 0, CustomAction::Place::folder(), true},
        {"the clipboard", PaletteStop::Kind::clipboard, {}, std::nullopt, CustomAction::Place::clipboard(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        preferences.setCustomActions({});
        const auto palette = model();
        if (c.stop)
            selectStop(*palette, *c.stop, c.agentID);
        if (c.question)
            palette->toggleQuestion(*c.question);
        run(AppAction::textFromArea, palette);
        const auto saved = flow.saveAsWorkflow(*palette);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->place, c.place);
        EXPECT_EQ(saved->promptID,
                  c.withPrompt ? std::optional(preferences.prompts().at(*c.question).id) : std::nullopt);
        EXPECT_EQ(saved->capture, AppAction::textFromArea);
        EXPECT_EQ(saved->ending, CustomAction::Ending::setting);
        EXPECT_TRUE(saved->name.isEmpty());
        EXPECT_FALSE(saved->markUp || saved->voice || saved->shortcut);
        EXPECT_EQ(preferences.customActions(), QList<CustomAction>{*saved}) << "stored";
        EXPECT_EQ(notes().last(),
                  (std::pair{QStringLiteral("action_saved"),
                             QVariantMap{{QStringLiteral("action"), QStringLiteral("textFromArea")},
                                         {QStringLiteral("from"), QStringLiteral("bar")}}}));
    }
}

TEST_F(WorkflowFlowTest, savingTakesTheActionOfTheBarsSendNotTheLastOneRun)
{
    // A recording shows its bar only when it ends; other actions ran meanwhile.
    const auto recordingBar = model();
    run(AppAction::record, recordingBar);
    run(AppAction::selection);
    run(AppAction::page);
    EXPECT_EQ(desktop.defaults().text(QStringLiteral("lastAction")), QStringLiteral("page"));
    const auto saved = flow.saveAsWorkflow(*recordingBar);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->capture, AppAction::record);

    // A model the flow never ran falls back to the last action, held or not.
    run(AppAction::voiceCommand);
    const auto other = flow.saveAsWorkflow(*model());
    ASSERT_TRUE(other);
    EXPECT_EQ(other->capture, AppAction::screenshot);
}

TEST_F(WorkflowFlowTest, aTenthWorkflowIsRefusedAndNothingChanges)
{
    QList<CustomAction> nine;
    for (int number = 0; number < workflowLimit - 1; ++number) {
        CustomAction workflow;
        workflow.id = QUuid::createUuid();
        nine.append(workflow);
    }
    preferences.setCustomActions(nine);
    const auto palette = model();
    ASSERT_TRUE(flow.saveAsWorkflow(*palette)) << "the ninth is saved";
    nine = preferences.customActions();
    ASSERT_EQ(nine.size(), workflowLimit);
    const auto notesBefore = notes().size();
    EXPECT_FALSE(flow.saveAsWorkflow(*palette));
    EXPECT_EQ(preferences.customActions(), nine);
    EXPECT_EQ(notes().size(), notesBefore) << "no note of a save that did not happen";
}

} // namespace
} // namespace quorvel::test
