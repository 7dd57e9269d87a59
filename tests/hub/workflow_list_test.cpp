// The Workflows page's list and editor, driven through their models over the simulated
// desktop: what the list holds after each operation, which rows the editor shows, what
// its choices offer and how a workflow's shortcut is judged and stored.

#include "workflows_fixture.h"

#include "model/localized_text.h"

#include <QDir>

namespace quorvel::test {
namespace {

using Place = CustomAction::Place;
using Ending = CustomAction::Ending;

const QString upToNine =
    QStringLiteral("Up to nine. Shift + letter in the Send list, then Save as workflow on the bar, makes one too.");
const QString nineIsFar = QStringLiteral("Nine is as far as the number keys go.");

class WorkflowListTest : public WorkflowsFixture { };

TEST_F(WorkflowListTest, addingStopsAtNineAndEveryCopyGetsAFreshId)
{
    const CustomAction sample = list.readyMade().at(2);
    ASSERT_EQ(sample.name, QStringLiteral("Record an area"));
    list.add(sample, false);
    list.add(sample, false);
    const QList<CustomAction> twice = preferences.customActions();
    ASSERT_EQ(twice.size(), 2);
    EXPECT_EQ(twice[0].name, twice[1].name);
    EXPECT_NE(twice[0].id, twice[1].id);
    EXPECT_NE(twice[0].id, sample.id) << "a copy, not the sample itself";
    EXPECT_EQ(list.openID(), std::nullopt) << "a ready-made one is added as a card";

    for (int count = 2; count < 8; ++count)
        list.add(sample, false);
    EXPECT_TRUE(list.canAdd());
    EXPECT_EQ(list.note(), upToNine);
    list.add(sample, false);
    EXPECT_EQ(preferences.customActions().size(), 9);
    EXPECT_FALSE(list.canAdd());
    EXPECT_EQ(list.note(), nineIsFar);

    // A click that arrives late changes nothing.
    list.add(sample, true);
    list.addBlank();
    EXPECT_EQ(preferences.customActions().size(), 9);
    EXPECT_EQ(list.openID(), std::nullopt);

    list.deleteWorkflow(preferences.customActions().at(4).id);
    EXPECT_TRUE(list.canAdd());
    EXPECT_EQ(list.note(), upToNine);
}

TEST_F(WorkflowListTest, aBlankWorkflowOpensInTheEditorWithNothingButItsDefaults)
{
    store(named(QStringLiteral("First")));
    list.addBlank();
    const QList<CustomAction> workflows = preferences.customActions();
    ASSERT_EQ(workflows.size(), 2);
    EXPECT_EQ(list.openID(), workflows[1].id);
    EXPECT_EQ(list.number(workflows[1].id), 2);
    CustomAction blank = workflows[1];
    EXPECT_FALSE(blank.id.isNull());
    blank.id = QUuid();
    EXPECT_EQ(blank,
              (CustomAction{{},
                            QString(),
                            AppAction::screenshot,
                            false,
                            false,
                            std::nullopt,
                            Place::usual(),
                            Ending::setting,
                            std::nullopt}));
    // Nameless, it goes by what it does.
    EXPECT_EQ(list.title(workflows[1]), list.summary(workflows[1]));
}

TEST_F(WorkflowListTest, movingUpSwapsWithTheOneBeforeAndTheOpenEditorFollowsItsWorkflow)
{
    const CustomAction a = store(named(QStringLiteral("A")));
    const CustomAction b = store(named(QStringLiteral("B")));
    const CustomAction c = store(named(QStringLiteral("C")));
    list.openEditor(c.id);

    list.moveUp(a.id);
    EXPECT_EQ(storedIDs(), (QList<QUuid>{a.id, b.id, c.id})) << "the first stays";
    list.moveUp(c.id);
    EXPECT_EQ(storedIDs(), (QList<QUuid>{a.id, c.id, b.id}));
    EXPECT_EQ(list.openID(), c.id);
    EXPECT_EQ(list.number(c.id), 2);
    list.moveUp(QUuid::createUuid());
    EXPECT_EQ(storedIDs(), (QList<QUuid>{a.id, c.id, b.id})) << "an unknown id moves nothing";
}

TEST_F(WorkflowListTest, deletingClosesTheEditorOnlyWhenItWasOpenOnThatWorkflow)
{
    const CustomAction a = store(named(QStringLiteral("A")));
    const CustomAction b = store(named(QStringLiteral("B")));
    const CustomAction c = store(named(QStringLiteral("C")));
    list.openEditor(c.id);

    list.deleteWorkflow(a.id);
    EXPECT_EQ(storedIDs(), (QList<QUuid>{b.id, c.id}));
    EXPECT_EQ(list.openID(), c.id);
    EXPECT_EQ(list.number(c.id), 2);

    list.deleteWorkflow(c.id);
    EXPECT_EQ(list.openID(), std::nullopt);
    list.deleteWorkflow(b.id);
    EXPECT_TRUE(preferences.customActions().isEmpty());
}

TEST_F(WorkflowListTest, aWorkflowsShortcutStopsWorkingWhenItIsDeletedAndMovesWithItWhenMoved)
{
    const Shortcut ctrlAlt8{28, modifierMask::command | modifierMask::option};
    const CustomAction a = store(named(QStringLiteral("A")));
    CustomAction b = named(QStringLiteral("B"));
    b.shortcut = ctrlAlt8;
    b = store(b);
    list.moveUp(b.id);
    EXPECT_EQ(hotkeys.workflowHotKeys().values(), QList<QUuid>{b.id});
    EXPECT_EQ(preferences.customActions().at(0).shortcut, ctrlAlt8);
    list.deleteWorkflow(b.id);
    EXPECT_TRUE(hotkeys.workflowHotKeys().isEmpty());
    EXPECT_FALSE(desktop.hotKeyRegistry().press(28, modifierMask::command | modifierMask::option));
    EXPECT_EQ(storedIDs(), QList<QUuid>{a.id});
}

TEST_F(WorkflowListTest, theSummaryLineIsLeftOutWhenTheNameSaysItAll)
{
    struct Case {
        const char* name;
        const char* summary;
        bool shown;
    };
    const QList<Case> cases{
        {"", "Area, sent", false},
        {"   ", "Area, sent", false},
        {"Area sent", "Area, sent", false},
        {"The area, sent at once", "Area, sent", false},
        {"Recording an area", "Area, recorded", true},
        {"My bug reports", "Area, to Claude, sent", true},
    };
    for (const Case& each : cases)
        EXPECT_EQ(showsSummaryLine(QString::fromUtf8(each.name), QString::fromUtf8(each.summary)), each.shown)
            << each.name;
}

TEST_F(WorkflowListTest, theReadyMadeOnesFollowTheAppsTheMachineAndTheSavedPrompts)
{
    const auto names = [this] {
        QStringList all;
        for (const CustomAction& sample : list.readyMade())
            all << sample.name;
        return all;
    };
    EXPECT_EQ(names(),
              (QStringList{QStringLiteral("Area and your voice, sent"), QStringLiteral("A window, with a question"),
                           QStringLiteral("Record an area"), QStringLiteral("Selected text with its link")}));
    machineRecords = false;
    desktop.apps().install(QStringLiteral("com.anthropic.claude"), QStringLiteral("Claude"));
    desktop.apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    EXPECT_EQ(
        names(),
        (QStringList{QStringLiteral("Area and your voice, to Claude"), QStringLiteral("A window, with a question"),
                     QStringLiteral("Selected text with its link, to ChatGPT")}));
    EXPECT_EQ(list.readyMade().at(0).place, Place::app(QStringLiteral("com.anthropic.claude")));
    EXPECT_TRUE(list.readyMade().at(1).promptID.has_value()) << "the built-in question is saved";
    preferences.setPrompts({});
    EXPECT_EQ(list.readyMade().at(1).promptID, std::nullopt);
    EXPECT_NE(list.readyMade().at(0).id, list.readyMade().at(0).id) << "new ids each time";
}

class WorkflowEditorTest : public WorkflowsFixture {
protected:
    CustomActionEditorModel editorOf(const CustomAction& workflow)
    {
        return CustomActionEditorModel(list, workflow.id, editorServices());
    }
};

TEST_F(WorkflowEditorTest, theRowsFollowTheCaptureThePlaceAndTheUsablePrompts)
{
    const QList<Prompt> somePrompts = Prompt::builtIns();
    const QList<Prompt> blankPrompts{{QUuid::createUuid(), QStringLiteral("Empty"), QStringLiteral(" \n "), {}}};
    struct Case {
        const char* name;
        AppAction capture;
        Place place;
        bool prompts;
        EditorRows rows;
    };
    const QList<Case> cases{
        {"dictation saved in a folder", AppAction::dictate, Place::folder(), true, {false, false, false, false, false}},
        {"a screenshot to the clipboard", AppAction::screenshot, Place::clipboard(), true, {}},
        {"a recording to the clipboard", AppAction::record, Place::clipboard(), true, {}},
        {"a recording to the usual place", AppAction::record, Place::usual(), true, {true, false, true, true, true}},
        {"a screenshot saved in a folder",
         AppAction::screenshot,
         Place::folder(),
         true,
         {true, true, true, false, false}},
        {"a window to an app, no usable prompt",
         AppAction::window,
         Place::app(QStringLiteral("com.openai.chat")),
         false,
         {true, true, true, false, true}},
        {"dictation to the usual place", AppAction::dictate, Place::usual(), true, {true, false, false, true, true}},
        {"the whole screen, chosen each time",
         AppAction::fullScreen,
         Place::choose(),
         true,
         {true, true, true, true, true}},
        {"text from an area saved in a folder",
         AppAction::textFromArea,
         Place::folder(),
         true,
         {true, false, true, false, false}},
    };
    for (const Case& each : cases) {
        CustomAction workflow;
        workflow.capture = each.capture;
        workflow.place = each.place;
        const EditorRows rows = editorRows(workflow, each.prompts ? somePrompts : blankPrompts);
        EXPECT_EQ(rows, each.rows) << each.name;
    }
}

TEST_F(WorkflowEditorTest, aRowThatIsNotShownKeepsItsValue)
{
    CustomAction workflow = named(QStringLiteral("Kept"));
    workflow.markUp = true;
    workflow.voice = true;
    workflow.promptID = Prompt::builtIns().at(0).id;
    workflow.ending = Ending::pasteAndSend;
    workflow = store(workflow);
    CustomActionEditorModel editor = editorOf(workflow);
    editor.setCapture(AppAction::record);
    editor.setPlace(Place::clipboard());
    const CustomAction after = *editor.workflow();
    EXPECT_TRUE(after.markUp);
    EXPECT_TRUE(after.voice);
    EXPECT_EQ(after.promptID, workflow.promptID);
    EXPECT_EQ(after.ending, Ending::pasteAndSend);
    EXPECT_EQ(after.capture, AppAction::record);
    EXPECT_EQ(after.place, Place::clipboard());
}

TEST_F(WorkflowEditorTest, thePlacesAreWholeAppsOnceEachWithTheWorkflowsOwnAppAtTheEnd)
{
    desktop.apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    desktop.apps().install(QStringLiteral("org.example.gone"), QStringLiteral("Gone Chat"));
    AgentTarget chatGPT;
    chatGPT.bundleID = QStringLiteral("com.openai.chat");
    chatGPT.name = QStringLiteral("ChatGPT");
    AgentTarget tab;
    tab.bundleID = QStringLiteral("org.mozilla.firefox");
    tab.name = QStringLiteral("Claude – Firefox");
    tab.webTab = WebTab{1, 2, QStringLiteral("Claude"), QStringLiteral("https://claude.example")};
    AgentTarget window = chatGPT;
    window.window = AppWindow{QStringLiteral("Chat 2"), QRectF(0, 0, 400, 300)};
    AgentTarget claude;
    claude.bundleID = QStringLiteral("com.anthropic.claude");
    claude.name = QStringLiteral("Claude");
    const QList<AgentTarget> sendable{chatGPT, tab, window, claude, chatGPT};

    const auto ids = [](const QList<AgentTarget>& apps) {
        QStringList all;
        for (const AgentTarget& app : apps)
            all << app.bundleID;
        return all;
    };
    EXPECT_EQ(ids(placeApps(sendable, Place::usual(), targets)),
              (QStringList{QStringLiteral("com.openai.chat"), QStringLiteral("com.anthropic.claude")}));
    EXPECT_EQ(ids(placeApps(sendable, Place::app(QStringLiteral("org.example.gone")), targets)),
              (QStringList{QStringLiteral("com.openai.chat"), QStringLiteral("com.anthropic.claude"),
                           QStringLiteral("org.example.gone")}))
        << "the workflow's own app is offered though it is no agent";
    EXPECT_EQ(ids(placeApps(sendable, Place::app(QStringLiteral("org.example.uninstalled")), targets)),
              (QStringList{QStringLiteral("com.openai.chat"), QStringLiteral("com.anthropic.claude")}))
        << "an app that is neither running nor installed is not offered";
}

TEST_F(WorkflowEditorTest, thePlaceChoicesEndWithTheSaveFolderByItsName)
{
    desktop.apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    registry.start();
    const CustomAction workflow = store(named(QStringLiteral("Anything")));
    CustomActionEditorModel editor = editorOf(workflow);
    QStringList titles;
    QList<bool> dividers;
    for (const auto& choice : editor.placeChoices()) {
        titles << choice.title;
        dividers << choice.dividerBefore;
    }
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("Where things usually go"), QStringLiteral("ChatGPT"),
                           QStringLiteral("I'll choose each time"), QStringLiteral("The clipboard only"),
                           QStringLiteral("Save in a folder…")}));
    EXPECT_EQ(dividers, (QList<bool>{false, true, true, false, false}));
    EXPECT_FALSE(editor.placeChoices().at(1).icon.isNull()) << "the app's icon";

    ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("Captures")));
    chosenFolder = folders.filePath(QStringLiteral("Captures"));
    folder.chooseFolder(false, [](bool) {});
    EXPECT_EQ(editor.placeChoices().last().title, QStringLiteral("Save in Captures"));
}

TEST_F(WorkflowEditorTest, choosingTheFolderWithoutOneAsksForItOnceAndOnlyOnAChange)
{
    const CustomAction workflow = store(named(QStringLiteral("To a folder")));
    CustomActionEditorModel editor = editorOf(workflow);
    editor.setPlace(Place::folder());
    EXPECT_EQ(folderChoosers, 1);
    EXPECT_EQ(editor.workflow()->place, Place::folder()) << "a cancelled chooser leaves the place";
    EXPECT_EQ(editor.placeChoices().last().title, QStringLiteral("Save in a folder…"));
    editor.setPlace(Place::folder());
    EXPECT_EQ(folderChoosers, 1) << "the place did not change";

    // A folder already chosen is used as it is.
    ASSERT_TRUE(QDir(folders.path()).mkpath(QStringLiteral("Shots")));
    chosenFolder = folders.filePath(QStringLiteral("Shots"));
    folder.chooseFolder(false, [](bool) {});
    const int before = folderChoosers;
    editor.setPlace(Place::usual());
    editor.setPlace(Place::folder());
    EXPECT_EQ(folderChoosers, before);
}

TEST_F(WorkflowEditorTest, theEndingsNameTheGeneralChoiceInLowerCase)
{
    const CustomAction workflow = store(named(QStringLiteral("Ends")));
    CustomActionEditorModel editor = editorOf(workflow);
    const auto titles = [&] {
        QStringList all;
        for (const auto& choice : editor.endingChoices())
            all << choice.title;
        return all;
    };
    EXPECT_EQ(titles(),
              (QStringList{QStringLiteral("As in General settings: paste only"), QStringLiteral("Paste only"),
                           QStringLiteral("Paste and send")}));
    int changes = 0;
    QObject::connect(&editor, &CustomActionEditorModel::changed, [&] { ++changes; });
    preferences.setAfterPaste(AfterPaste::choose);
    EXPECT_GT(changes, 0) << "the editor is drawn again";
    EXPECT_EQ(titles().first(), QStringLiteral("As in General settings: let me choose each time"));
}

TEST_F(WorkflowEditorTest, thePromptChoicesAreTheUsablePromptsByTheirTitles)
{
    const QUuid named = QUuid::createUuid();
    const QUuid unnamed = QUuid::createUuid();
    preferences.setPrompts({{named, QStringLiteral("  Review  "), QStringLiteral("Review this."), {}},
                            {QUuid::createUuid(), QStringLiteral("Blank"), QStringLiteral("  "), {}},
                            {unnamed, QString(), QStringLiteral("\n First line\nSecond line"), {}}});
    const CustomAction workflow = store(this->named(QStringLiteral("Prompted")));
    CustomActionEditorModel editor = editorOf(workflow);
    QStringList titles;
    QList<std::optional<QUuid>> values;
    for (const auto& choice : editor.promptChoices()) {
        titles << choice.title;
        values << choice.value;
    }
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("No prompt"), QStringLiteral("Review"), QStringLiteral("First line")}));
    EXPECT_EQ(values, (QList<std::optional<QUuid>>{std::nullopt, named, unnamed}));
}

TEST_F(WorkflowEditorTest, aShortcutIsJudgedStoredOrRefusedWithTheOldOneKept)
{
    const quint32 ctrlAlt = modifierMask::command | modifierMask::option;
    const Shortcut ctrlAlt7{26, ctrlAlt};
    const Shortcut ctrlAlt8{28, ctrlAlt};
    const Shortcut ctrlAlt9{25, ctrlAlt};
    CustomAction other = named(QStringLiteral("Bug reports"));
    other.shortcut = ctrlAlt7;
    other = store(other);
    CustomAction mine = named(QStringLiteral("Mine"));
    mine.shortcut = ctrlAlt8;
    mine = store(mine);
    CustomActionEditorModel editor = editorOf(mine);

    // Another workflow's shortcut: named, nothing stored.
    const auto clash = editor.shortcutChanged(ctrlAlt7);
    ASSERT_TRUE(clash);
    EXPECT_EQ(clash->kind, ShortcutProblem::Kind::usedByCustom);
    EXPECT_TRUE(editor.shortcutMessage()->contains(QStringLiteral("Bug reports")))
        << qPrintable(*editor.shortcutMessage());
    EXPECT_EQ(editor.workflow()->shortcut, ctrlAlt8);

    // Escape in the field clears the message.
    editor.shortcutCancelled();
    EXPECT_EQ(editor.shortcutMessage(), std::nullopt);

    // Another application holds it: the old one comes back.
    desktop.hotKeyRegistry().holdElsewhere(ctrlAlt9.keyCode, ctrlAlt9.modifiers);
    const auto taken = editor.shortcutChanged(ctrlAlt9);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->kind, ShortcutProblem::Kind::takenByAnotherApp);
    EXPECT_EQ(editor.workflow()->shortcut, ctrlAlt8);
    EXPECT_EQ(editor.shortcutMessage(), taken->message());
    EXPECT_TRUE(desktop.hotKeyRegistry().press(ctrlAlt8.keyCode, ctrlAlt8.modifiers)) << "the old one still works";

    // Delete turns it off and clears the message.
    EXPECT_EQ(editor.shortcutChanged(std::nullopt), std::nullopt);
    EXPECT_EQ(editor.workflow()->shortcut, std::nullopt);
    EXPECT_EQ(editor.shortcutMessage(), std::nullopt);
    EXPECT_TRUE(hotkeys.workflowHotKeys().values().count(mine.id) == 0);
}

TEST_F(WorkflowEditorTest, aShortcutTheDesktopStoppedTakingShowsWithoutARecording)
{
    const Shortcut ctrlAlt8{28, modifierMask::command | modifierMask::option};
    CustomAction mine = named(QStringLiteral("Mine"));
    mine.shortcut = ctrlAlt8;
    desktop.hotKeyRegistry().holdElsewhere(ctrlAlt8.keyCode, ctrlAlt8.modifiers);
    mine = store(mine);
    CustomActionEditorModel editor = editorOf(mine);
    EXPECT_EQ(editor.shortcutMessage(), QStringLiteral("Another app has this shortcut. Choose a different one."));
}

} // namespace
} // namespace quorvel::test
