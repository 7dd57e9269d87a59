#include "palette_fixture.h"
#include "support/translation_table.h"

#include <QFile>
#include <QTemporaryDir>

namespace quorvel::test {
namespace {

using Features = QSet<Feature>;

const Features everything = allFeatures();

CustomAction workflowNamed(const QString& name)
{
    CustomAction workflow;
    workflow.id = QUuid::createUuid();
    workflow.name = name;
    return workflow;
}

Prompt prompt(const QString& name, const QString& text)
{
    return Prompt{QUuid::createUuid(), name, text, std::nullopt};
}

TEST(SuggestionTest, contextComesFirstThenTheLastActionThenTheFirstOffered)
{
    const struct {
        const char* name;
        bool fileManager;
        bool browser;
        bool selection;
        AppAction last;
        Features features;
        Suggestion expected;
    } cases[] = {
        {"file manager", true, false, false, AppAction::record, everything, {AppAction::file, false}},
        {"file manager, with a selection", true, false, true, AppAction::record, everything, {AppAction::file, false}},
        {"browser", false, true, false, AppAction::record, everything, {AppAction::page, false}},
        {"browser, with a selection",
         false,
         true,
         true,
         AppAction::record,
         everything,
         {AppAction::selectionWithLink, false}},
        {"browser without pages, with a selection",
         false,
         true,
         true,
         AppAction::record,
         Features{Feature::screenshots, Feature::text},
         {AppAction::selection, false}},
        {"selection elsewhere", false, false, true, AppAction::record, everything, {AppAction::selection, false}},
        {"nothing in context", false, false, false, AppAction::record, everything, {AppAction::record, true}},
        {"last action switched off",
         false,
         false,
         false,
         AppAction::record,
         Features{Feature::screenshots},
         {AppAction::screenshot, true}},
        {"everything off", true, true, true, AppAction::record, Features{}, {AppAction::clipboard, true}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(
            suggestAction(example.fileManager, example.browser, example.selection, example.last, example.features),
            example.expected)
            << example.name;
}

TEST(WrapIndexTest, wrapsBothWaysAndIsZeroWithoutCount)
{
    EXPECT_EQ(wrapIndex(0, -1, 5), 4);
    EXPECT_EQ(wrapIndex(4, 1, 5), 0);
    EXPECT_EQ(wrapIndex(2, 1, 5), 3);
    EXPECT_EQ(wrapIndex(3, 1, 0), 0);
    EXPECT_EQ(wrapIndex(3, -1, -2), 0);
}

using PaletteModelTest = PaletteTest;

TEST_F(PaletteModelTest, overABrowserTheSelectionArrivingChangesTheSuggestion)
{
    const auto model = make(app(chrome, QStringLiteral("Chrome")));
    EXPECT_TRUE(model->inBrowser());
    EXPECT_EQ(model->actions().mid(model->actions().size() - 2),
              (QList<AppAction>{AppAction::page, AppAction::selectionWithLink}));
    EXPECT_EQ(model->suggested(), AppAction::page);

    selection = QStringLiteral("  picked words \n");
    clipboard = QStringLiteral("A copied line");
    model->loadContext();
    EXPECT_EQ(model->selection(), std::nullopt) << "results land on the main loop";
    landResults();
    EXPECT_EQ(model->selection(), QStringLiteral("picked words"));
    EXPECT_EQ(model->suggested(), AppAction::selectionWithLink);
    EXPECT_FALSE(model->suggestedIsLast());
    EXPECT_EQ(model->detailText(AppAction::selection), QStringLiteral("picked words"));
    EXPECT_EQ(model->detailText(AppAction::clipboard), QStringLiteral("A copied line"));
    EXPECT_EQ(model->detailText(AppAction::screenshot), std::nullopt);
}

TEST_F(PaletteModelTest, everyBrowserOfTheDesktopGetsThePageRows)
{
    QTemporaryDir entries;
    const auto entry = [&](const QString& id, const QByteArray& categories) {
        const QString path = entries.filePath(id + QStringLiteral(".desktop"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=Some App\nExec=true\nCategories=" + categories + "\n");
        return path;
    };
    struct Case {
        const char* name;
        RunningApplication source;
        bool browser;
    };
    RunningApplication beta = app(QStringLiteral("google-chrome-beta"), QStringLiteral("Chrome Beta"));
    beta.bundlePath = entry(beta.bundleIdentifier, "Network;WebBrowser;");
    RunningApplication editor = app(QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"));
    editor.bundlePath = entry(editor.bundleIdentifier, "Utility;TextEditor;");
    const Case cases[] = {
        {"Firefox ESR, known by its identifier",
         app(QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox ESR")), true},
        {"Chromium", app(QStringLiteral("org.chromium.Chromium"), QStringLiteral("Chromium")), true},
        {"a channel known only by its desktop entry", beta, true},
        {"a text editor", editor, false},
    };
    for (const Case& example : cases) {
        const auto model = make(example.source);
        EXPECT_EQ(model->inBrowser(), example.browser) << example.name;
        EXPECT_EQ(model->actions().contains(AppAction::page), example.browser) << example.name;
        EXPECT_EQ(model->actions().contains(AppAction::selectionWithLink), example.browser) << example.name;
    }
}

TEST_F(PaletteModelTest, theClipboardIsReadOffTheMainThreadAndItsRowFillsInWhenTheAnswerComes)
{
    // A clipboard owner that takes its time must not hold the list back: the read waits in
    // the background while the main loop turns.
    QList<std::function<void()>> waiting;
    PaletteModel::Services held = services();
    held.readers.inBackground = [&waiting](std::function<void()> work) { waiting.append(std::move(work)); };
    int reads = 0;
    held.readers.clipboardSummary = [&reads] {
        return PaletteModel::Readers::ClipboardRead([&reads] {
            ++reads;
            return std::optional<QString>(QStringLiteral("A copied line"));
        });
    };
    const auto model = PaletteModel::make(held, std::nullopt, 0);
    model->loadContext();
    landResults();
    EXPECT_EQ(reads, 0) << "the main loop never reads the clipboard";
    EXPECT_EQ(model->detailText(AppAction::clipboard), std::nullopt);

    for (const auto& work : waiting)
        work();
    landResults();
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(model->detailText(AppAction::clipboard), QStringLiteral("A copied line"));
}

TEST_F(PaletteModelTest, aBlankSelectionChangesNothingAndAPrivateOneIsHidden)
{
    const auto model = make(app(QStringLiteral("org.gnome.TextEditor")));
    model->applySelection(QStringLiteral(""));
    EXPECT_EQ(model->selection(), std::nullopt);

    concealed.add(QStringLiteral("hunter2"));
    model->applySelection(QStringLiteral("hunter2"));
    EXPECT_TRUE(model->selectionIsPrivate());
    EXPECT_EQ(model->detailText(AppAction::selection), QStringLiteral("Hidden, it looks private"));
    EXPECT_EQ(model->detailText(AppAction::selectionWithLink), QStringLiteral("Hidden, it looks private"));
}

TEST_F(PaletteModelTest, aListClosedBeforeItsReadsReturnDropsThem)
{
    selection = QStringLiteral("late words");
    std::weak_ptr<PaletteModel> weak;
    {
        const auto model = make();
        weak = model;
        model->loadContext();
    }
    EXPECT_TRUE(weak.expired());
    landResults(); // nothing to store, nothing fails
}

TEST_F(PaletteModelTest, rowsListTheSuggestionTheWorkflowsAndEveryAction)
{
    QList<CustomAction> stored;
    for (int index = 0; index < 12; ++index)
        stored.append(workflowNamed(QStringLiteral("Workflow %1").arg(index + 1)));
    preferences.setCustomActions(stored);
    desktop.defaults().set(QStringLiteral("lastAction"), QStringLiteral("window"));

    const auto model = make();
    EXPECT_EQ(model->customs(), stored.mid(0, 9));
    const QList<PaletteRow> rows = model->rows();
    ASSERT_EQ(rows.size(), 1 + 9 + 11);
    EXPECT_EQ(rows.first(), PaletteRow(AppAction::window));
    EXPECT_TRUE(model->suggestedIsLast());
    EXPECT_EQ(rows.at(1), PaletteRow(stored.first()));
    EXPECT_EQ(rows.at(10), PaletteRow(AppAction::screenshot));
    EXPECT_EQ(rows.at(11), PaletteRow(AppAction::window)) << "the suggestion is listed again in its place";
}

TEST_F(PaletteModelTest, promptsArePickedByIndexOrByTheirTrimmedText)
{
    preferences.setPrompts({prompt(QStringLiteral("  "), QStringLiteral("\n\n  First line\nSecond")),
                            prompt(QStringLiteral("Blank"), QStringLiteral("   ")),
                            prompt(QStringLiteral(" Named "), QStringLiteral("Explain this")),
                            prompt(QString(), QStringLiteral("Fix it "))});
    const auto model = make();
    EXPECT_TRUE(model->canAsk());
    EXPECT_EQ(model->promptTitles(),
              (QStringList{QStringLiteral("First line"), QStringLiteral("Named"), QStringLiteral("Fix it")}));

    model->toggleQuestion(2);
    EXPECT_EQ(model->question(), 2);
    EXPECT_EQ(model->chosenPromptText(), QStringLiteral("Fix it"));
    model->toggleQuestion(2);
    EXPECT_EQ(model->question(), std::nullopt);
    model->toggleQuestion(-1);
    model->toggleQuestion(3);
    EXPECT_EQ(model->question(), std::nullopt);

    model->selectQuestion(QStringLiteral("Fix it"));
    EXPECT_EQ(model->question(), 2);
    EXPECT_EQ(model->chosenPromptTitle(), QStringLiteral("Fix it"));
    model->selectQuestion(QStringLiteral("Explain this "));
    EXPECT_EQ(model->question(), std::nullopt) << "the given text is not trimmed";
}

TEST_F(PaletteModelTest, clipboardOnlyModeTakesNoVoicePromptOrStack)
{
    preferences.setClipboardOnly(true);
    const auto model = make();
    EXPECT_FALSE(model->canStack());
    EXPECT_FALSE(model->canAsk());
    EXPECT_FALSE(model->canAddVoice());

    preferences.setClipboardOnly(false);
    preferences.setPrompts({prompt(QString(), QStringLiteral(" "))});
    const auto noPrompts = make();
    EXPECT_TRUE(noPrompts->prompts().isEmpty());
    EXPECT_FALSE(noPrompts->canAsk());
    EXPECT_TRUE(noPrompts->canStack());
}

TEST(StopsTest, normalAndClipboardOnlyForms)
{
    const QStringList agents{QStringLiteral("a"), QStringLiteral("b")};
    EXPECT_EQ(makeStops(false, QStringLiteral("a"), agents),
              (QList<PaletteStop>{PaletteStop::agent(QStringLiteral("a")), PaletteStop::agent(QStringLiteral("b")),
                                  PaletteStop::choose(), PaletteStop::folder(), PaletteStop::clipboard()}));
    EXPECT_EQ(
        makeStops(true, QStringLiteral("a"), agents),
        (QList<PaletteStop>{PaletteStop::clipboard(), PaletteStop::agent(QStringLiteral("a")),
                            PaletteStop::agent(QStringLiteral("b")), PaletteStop::choose(), PaletteStop::folder()}));
    EXPECT_EQ(makeStops(false, std::nullopt, {}),
              (QList<PaletteStop>{PaletteStop::choose(), PaletteStop::folder(), PaletteStop::clipboard()}));
}

TEST_F(PaletteModelTest, inClipboardOnlyModeStopZeroIsTheUsualClipboard)
{
    startAgents();
    preferences.setClipboardOnly(true);
    const auto model = make();
    EXPECT_EQ(model->usualName(), QStringLiteral("the clipboard"));
    EXPECT_TRUE(model->canChooseTarget());
    EXPECT_FALSE(model->isClipboardStop()) << "stop 0 is the usual destination";
    EXPECT_EQ(model->selectedAgent(), std::nullopt);
    EXPECT_EQ(model->destinationText(), QStringLiteral("the clipboard"));
    const StopEntry usual = model->stopEntries().first();
    EXPECT_EQ(usual.title, QStringLiteral("the clipboard")) << "the list names stop 0 as the destination text does";
    EXPECT_EQ(usual.icon.symbol, QStringLiteral("doc.on.clipboard"));
    model->setStopIndex(1);
    ASSERT_TRUE(model->selectedAgent());
    EXPECT_EQ(model->selectedAgent()->id(), model->agents().first().id());
}

TEST_F(PaletteModelTest, withoutAUsualAgentOrWhenAskingNoStopIsChosen)
{
    for (const bool askWhere : {false, true}) {
        if (askWhere) {
            startAgents();
            preferences.setAskWhereToSend(true);
        }
        const auto model = make();
        EXPECT_FALSE(model->canChooseTarget());
        EXPECT_EQ(model->usualName(), QStringLiteral("the app you pick"));
        EXPECT_TRUE(model->agents().isEmpty());
        for (int index = 0; index < model->stops().size(); ++index) {
            model->setStopIndex(index);
            EXPECT_FALSE(model->isChooseStop() || model->isFolderStop() || model->isClipboardStop() ||
                         model->selectedAgent())
                << "stop " << index << (askWhere ? " asking" : " without an agent");
        }
    }
}

TEST_F(PaletteModelTest, theUsualAgentsFocusedWindowBecomesStopZeroAfterTheRefresh)
{
    startAgents();
    const QList<AppWindow> chatWindows{{QStringLiteral("First chat"), QRectF(0, 0, 800, 600)},
                                       {QStringLiteral("Second chat"), QRectF(40, 40, 800, 600)},
                                       {QStringLiteral("Third chat"), QRectF(80, 80, 800, 600)}};
    windows.insert(chatGPT, chatWindows);
    focused = AppWindow{QStringLiteral("Second chat"), QRectF(41, 42, 800, 600)}; // moved a little since

    const auto model = make();
    const QList<PaletteStop> before = model->stops();
    model->setStopIndex(int(before.indexOf(PaletteStop::agent(claude)))); // Tab before the refresh
    model->loadContext();
    landResults();

    AgentTarget second = *targets.forBundleID(chatGPT);
    second.window = chatWindows.at(1);
    EXPECT_EQ(model->stops().first(), PaletteStop::agent(second.id()));
    EXPECT_EQ(model->usualName(), QStringLiteral("ChatGPT · Second chat"));
    EXPECT_EQ(model->stops().size(), before.size() + 2) << "the agent's one stop became three window stops";
    EXPECT_EQ(model->stops().at(model->stopIndex()), PaletteStop::agent(claude)) << "the selection followed its stop";
}

TEST_F(PaletteModelTest, aSelectedStopThatIsGoneAfterTheRefreshFallsBackToTheUsual)
{
    startAgents();
    windows.insert(claude,
                   {{QStringLiteral("One"), QRectF(0, 0, 500, 400)}, {QStringLiteral("Two"), QRectF(9, 9, 500, 400)}});
    const auto model = make();
    model->setStopIndex(int(model->stops().indexOf(PaletteStop::agent(claude))));
    model->loadContext();
    landResults();
    EXPECT_EQ(model->stopIndex(), 0);
    EXPECT_EQ(model->usualName(), QStringLiteral("ChatGPT")) << "no window of the usual agent was chosen";
}

TEST_F(PaletteModelTest, pickingTheFolderAsksForOneFirst)
{
    startAgents();
    const auto model = make();
    const int folder = int(model->stops().indexOf(PaletteStop::folder()));
    chooserAnswer = false;
    model->pickStop(folder);
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_EQ(model->stopIndex(), 0) << "a cancelled chooser keeps the stop";

    model->pickStop(int(model->stops().size()));
    EXPECT_EQ(model->stopIndex(), 0);

    chooserAnswer = true;
    model->pickStop(folder);
    EXPECT_EQ(model->stopIndex(), folder);
    model->setStopIndex(0);
    model->pickStop(folder);
    EXPECT_EQ(chooserOpened, 2) << "with a folder chosen it is selected at once";
    EXPECT_EQ(model->stopIndex(), folder);
}

TEST_F(PaletteModelTest, eachStopIsNamedAndPictured)
{
    startAgents();
    const auto model = make();
    const QList<StopEntry> entries = model->stopEntries();
    QStringList titles;
    QStringList symbols;
    for (const StopEntry& entry : entries) {
        titles.append(entry.title);
        symbols.append(entry.icon.symbol);
    }
    EXPECT_EQ(titles,
              (QStringList{QStringLiteral("ChatGPT"), QStringLiteral("Claude"), QStringLiteral("I'll choose where"),
                           QStringLiteral("Save in a folder…"), QStringLiteral("The clipboard only")}));
    EXPECT_EQ(
        symbols.mid(2),
        (QStringList{QStringLiteral("list.bullet"), QStringLiteral("folder"), QStringLiteral("doc.on.clipboard")}));
    EXPECT_EQ(model->stopEntry(3, PaletteStop::agent(QStringLiteral("win:gone:1,2,3,4"))).title,
              QStringLiteral("win:gone:1,2,3,4"));
    EXPECT_TRUE(model->stopEntry(3, PaletteStop::agent(QStringLiteral("win:gone:1,2,3,4"))).icon.isNull());
    EXPECT_EQ(model->stopEntry(0, PaletteStop::agent(claude)).title, QStringLiteral("ChatGPT"))
        << "stop 0 is the usual destination whatever it names";

    chooserAnswer = true;
    saveFolder.chooseFolder(false, [](bool) {});
    const QString folderName = QFileInfo(folders.path()).fileName();
    EXPECT_EQ(model->stopEntry(3, PaletteStop::folder()).title, QStringLiteral("Save in ") + folderName);
}

TEST_F(PaletteModelTest, theDestinationTextTitleAndIconFollowTheSelectedStop)
{
    startAgents();
    const auto model = make();
    const struct {
        PaletteStop stop;
        const char* text;
        const char* symbol;
    } cases[] = {
        {PaletteStop::agent(chatGPT), "ChatGPT", ""},
        {PaletteStop::agent(claude), "Claude", ""},
        {PaletteStop::choose(), "ChatGPT", ""},
        {PaletteStop::folder(), "a folder", "folder"},
        {PaletteStop::clipboard(), "the clipboard only", "doc.on.clipboard"},
    };
    for (const auto& example : cases) {
        model->setStopIndex(int(model->stops().indexOf(example.stop)));
        EXPECT_EQ(model->destinationText(), QString::fromUtf8(example.text)) << example.text;
        EXPECT_EQ(model->destinationTitle(), QString::fromUtf8(example.text)) << example.text;
        EXPECT_EQ(model->destinationIcon().symbol, QString::fromUtf8(example.symbol)) << example.text;
    }
}

TEST_F(PaletteModelTest, builtInDestinationWordsAreTranslatedAndOnlyThem)
{
    const ScopedTranslations polish(
        {{QStringLiteral("the clipboard"), QStringLiteral("schowek w systemie")},
         {QStringLiteral("the clipboard [name]"), QStringLiteral("Schowek")},
         {QStringLiteral("the app you pick"), QStringLiteral("aplikacja, którą wybierzesz")}});
    EXPECT_EQ(localizedUsualName(QStringLiteral("the clipboard"), true), QStringLiteral("Schowek"));
    EXPECT_EQ(localizedUsualName(QStringLiteral("the clipboard"), false), QStringLiteral("schowek w\u00A0systemie"))
        << "a translation binds its one-letter words";
    EXPECT_EQ(localizedUsualName(QStringLiteral("the app you pick"), true),
              QStringLiteral("aplikacja, którą wybierzesz"));
    EXPECT_EQ(localizedUsualName(QStringLiteral("The clipboard"), false), QStringLiteral("The clipboard"));
    EXPECT_EQ(localizedUsualName(QStringLiteral("ChatGPT"), true), QStringLiteral("ChatGPT"));
}

} // namespace
} // namespace quorvel::test
