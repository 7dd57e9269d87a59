#include "flow/send_list_session.h"
#include "capture/recording/area_recorder.h"
#include "delivery/save_folder.h"
#include "flow_fixture.h"
#include "input/list_tap.h"
#include "platform/background_queue.h"
#include "platform/sim/sim_browser_scripting.h"
#include "platform/sim/sim_input_grab.h"
#include "platform/sim/sim_screen_recorder.h"

#include <QApplication>
#include <QMenu>
#include <QThreadPool>

namespace quorvel::test {
namespace {

const QString chatGPT = QStringLiteral("com.openai.chat");
const QString claudeID = QStringLiteral("com.anthropic.claudefordesktop");

// Stored key codes, by position on the keyboard.
constexpr quint16 keyS = 1;
constexpr quint16 keyD = 2;
constexpr quint16 keyZ = 6;
constexpr quint16 key2 = 19;
constexpr quint16 key3 = 20;
constexpr quint16 key4 = 21;

Payload picture(const QString& name)
{
    return Payload::Image{QByteArray("png"), QSizeF(4, 3), name};
}

class SendListSessionTest : public FlowTest {
protected:
    SendListSessionTest()
    {
        desktop.apps().launch(chatGPT, QStringLiteral("ChatGPT"));
        desktop.apps().launch(claudeID, QStringLiteral("Claude"));
        desktop.defaults().set(QStringLiteral("lastAgentID"), chatGPT);
        registry.start();
        QList<CustomAction> stored;
        for (int number = 1; number <= 3; ++number) {
            CustomAction workflow;
            workflow.id = QUuid::createUuid();
            workflow.name = QStringLiteral("Workflow %1").arg(number);
            stored.append(workflow);
        }
        preferences.setCustomActions(stored);
    }

    SendListSession::Hooks hooks()
    {
        SendListSession::Hooks connected;
        connected.selectorBusy = [this] { return selectorBusy; };
        connected.openMenu = [this] { return trayMenu; };
        connected.runWorkflow = [this](const CustomAction& workflow, const QString& source, const SendChoice& choice) {
            ranWorkflows.append({workflow.name, source, choice});
        };
        connected.sendStack = [this](const std::optional<QString>& note, const std::optional<QString>& question,
                                     const QList<Payload>& items, const SendChoice& choice,
                                     const std::optional<RunningApplication>&) {
            sent.append({note, question, items, choice});
        };
        connected.discardStack = [this](bool deleteFiles) {
            EXPECT_FALSE(deleteFiles) << "sending never deletes what it sends";
            flow.stack().clear();
        };
        connected.stackChanged = [this] { ++stackChanges; };
        connected.listen = [this](const StackNoteListening& request) { listening = request; };
        return connected;
    }

    // Opens the list; its model.
    std::shared_ptr<PaletteModel> open()
    {
        session.openSendList();
        return session.model();
    }

    // The next turn of the main loop, where choices made in the list run.
    static void nextTurn() { QCoreApplication::sendPostedEvents(); }

    struct RanWorkflow {
        QString name;
        QString source;
        SendChoice choice;
    };
    struct Sent {
        std::optional<QString> note;
        std::optional<QString> question;
        QList<Payload> items;
        SendChoice choice;
    };

    bool selectorBusy = false;
    QMenu* trayMenu = nullptr;
    QList<RanWorkflow> ranWorkflows;
    QList<Sent> sent;
    int stackChanges = 0;
    std::optional<StackNoteListening> listening;

    SaveFolder saveFolder{desktop.defaults(), [](const FolderPickerRequest&, auto done) { done(std::nullopt); }};
    ListTap tap{desktop.inputGrab(), desktop.screens()};
    SendListSession session{
        flow,
        SendListSession::Services{
            desktop,
            PaletteModel::Services{preferences, desktop.defaults(), registry, targets, concealed, saveFolder, {}}, tips,
            timing, &tap},
        hooks()};
};

TEST_F(SendListSessionTest, thePaletteActionOpensTheListAndClosesItAgain)
{
    const auto model = open();
    ASSERT_TRUE(session.isOpen());
    EXPECT_EQ(model->customs().size(), 3);
    session.openSendList();
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(session.model(), nullptr);
}

TEST_F(SendListSessionTest, theWarmUpLeavesNoListAndNoWindowBehind)
{
    const qsizetype windowsBefore = QApplication::topLevelWidgets().size();
    session.warmUp();
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(session.model(), nullptr);
    EXPECT_EQ(QApplication::topLevelWidgets().size(), windowsBefore);
    open();
    EXPECT_TRUE(session.isOpen());
}

TEST_F(SendListSessionTest, nothingOpensWhileTheSelectorIsUpAndARecordingIsStoppedInstead)
{
    selectorBusy = true;
    session.openSendList();
    EXPECT_FALSE(session.isOpen());

    selectorBusy = false;
    const auto recorder =
        std::make_shared<AreaRecorder>(desktop.screenRecorder(), desktop.screens(), preferences, desktop.scheduler());
    const ScreenInfo screen = desktop.screens().mainScreen();
    ASSERT_EQ(recorder->start(screen, QRectF(10, 10, 400, 300), RecordingSound::off, std::nullopt, [](auto) {}),
              std::nullopt);
    flow.setRecorder(recorder);
    session.openSendList();
    EXPECT_FALSE(session.isOpen());
    EXPECT_EQ(desktop.screenRecordings().stopRequests(), 1);
}

TEST_F(SendListSessionTest, keysMoveTheSelectionAndTheStopWithinTheirBounds)
{
    const auto model = open();
    const int stops = int(model->stops().size());
    const int rows = model->rowCount();
    const struct {
        const char* name;
        int startRow;
        int startStop;
        quint16 key;
        bool shift;
        int row;
        int stop;
    } cases[] = {
        {"Tab on the last stop", 0, stops - 1, 48, false, 0, 0},
        {"Shift-Tab on the first stop", 0, 0, 48, true, 0, stops - 1},
        {"Tab", 0, 1, 48, false, 0, 2},
        {"Down on the last row", rows - 1, 0, 125, false, rows - 1, 0},
        {"Down", 2, 0, 125, false, 3, 0},
        {"Up on the first row", 0, 0, 126, false, 0, 0},
        {"Up", 4, 0, 126, false, 3, 0},
    };
    for (const auto& example : cases) {
        model->setIndex(example.startRow);
        model->setStopIndex(example.startStop);
        EXPECT_TRUE(session.handlePaletteKey(example.key, std::nullopt, example.shift, model)) << example.name;
        EXPECT_EQ(model->index(), example.row) << example.name;
        EXPECT_EQ(model->stopIndex(), example.stop) << example.name;
    }
    EXPECT_TRUE(session.isOpen());
    EXPECT_TRUE(session.handlePaletteKey(53, std::nullopt, false, model));
    EXPECT_FALSE(session.isOpen());
}

TEST_F(SendListSessionTest, digitsRunWorkflowsAndLettersRunActionsOnceTheListHasClosed)
{
    const struct {
        const char* name;
        quint16 key;
        const char* typed;
        bool shift;
        bool used;
        const char* workflow;
        const char* started;
        const char* source;
    } cases[] = {
        {"digit 2", key2, "2", false, true, "Workflow 2", "", ""},
        {"digit 4 with three workflows", key4, "4", false, false, "", "", ""},
        {"Shift-3", key3, "#", true, false, "", "", ""},
        {"S", keyS, "s", false, true, "", "startScreenshot(window false, markup false)", "list"},
        {"Shift-S", keyS, "S", true, true, "", "startScreenshot(window false, markup false)", "list-more"},
        {"Shift-D: dictation never gets the bar", keyD, "D", true, true, "",
         "startDictation: Speak now. Nothing is sent until you stop, and the message stays unsent.", "list"},
        {"Z, which no action has", keyZ, "z", false, false, "", "", ""},
    };
    for (const auto& example : cases) {
        ranWorkflows.clear();
        started.clear();
        const auto model = open();
        const bool used = session.handlePaletteKey(example.key, QString::fromUtf8(example.typed), example.shift, model);
        EXPECT_EQ(used, example.used) << example.name;
        EXPECT_EQ(session.isOpen(), !used) << example.name;
        EXPECT_TRUE(started.isEmpty() && ranWorkflows.isEmpty()) << example.name << ": nothing runs before the close";
        nextTurn();
        EXPECT_EQ(ranWorkflows.isEmpty() ? QString() : ranWorkflows.first().name, QString::fromUtf8(example.workflow))
            << example.name;
        if (!ranWorkflows.isEmpty()) {
            EXPECT_EQ(ranWorkflows.first().source, QStringLiteral("action-list"));
        }
        EXPECT_EQ(started.isEmpty() ? QString() : started.first(), QString::fromUtf8(example.started)) << example.name;
        if (!started.isEmpty()) {
            EXPECT_EQ(notes().last().second.value(QStringLiteral("source")).toString(),
                      QString::fromUtf8(example.source))
                << example.name;
            EXPECT_EQ(flow.routing().afterModel == model,
                      QString::fromUtf8(example.source) == QLatin1String("list-more"))
                << example.name;
        }
        session.closePalette();
    }
}

TEST_F(SendListSessionTest, returnRunsTheSelectedRowWithTheSelectedDestination)
{
    const auto model = open();
    model->setStopIndex(int(model->stops().indexOf(PaletteStop::agent(claudeID))));
    model->setIndex(model->rowCount() - 1); // the last action: voice command
    EXPECT_TRUE(session.handlePaletteKey(36, std::nullopt, false, model));
    nextTurn();
    EXPECT_EQ(started, QStringList{QStringLiteral("startVoiceCommand")});

    const auto again = open();
    again->setStopIndex(int(again->stops().indexOf(PaletteStop::folder())));
    again->setIndex(1); // the first workflow
    EXPECT_TRUE(session.handlePaletteKey(76, std::nullopt, false, again));
    nextTurn();
    ASSERT_EQ(ranWorkflows.size(), 1);
    EXPECT_EQ(ranWorkflows.first().choice, SendChoice{SendChoice::Folder{}});
}

TEST_F(SendListSessionTest, withItemsWaitingAnyRowGoesToTheBarAndReturnSendsTheStack)
{
    flow.stack() = {picture(QStringLiteral("one")), Payload::Text{QStringLiteral("two")}};
    const auto model = open();
    EXPECT_EQ(model->stackCount(), 2);
    EXPECT_TRUE(session.handlePaletteKey(keyS, QStringLiteral("s"), false, model));
    nextTurn();
    EXPECT_EQ(notes().last().second.value(QStringLiteral("source")).toString(), QStringLiteral("list-more"));

    const auto list = open();
    list->setStopIndex(int(list->stops().indexOf(PaletteStop::agent(claudeID))));
    list->setIndex(3); // a row is selected, yet Return sends what waits
    EXPECT_TRUE(session.handlePaletteKey(36, std::nullopt, false, list));
    EXPECT_FALSE(session.isOpen());
    EXPECT_TRUE(sent.isEmpty());
    nextTurn();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().items.size(), 2);
    ASSERT_TRUE(sent.first().choice.is<SendChoice::Agent>());
    EXPECT_EQ(std::get<SendChoice::Agent>(sent.first().choice.value).target.bundleID, claudeID);
    EXPECT_TRUE(flow.stack().isEmpty());
}

TEST_F(SendListSessionTest, overAnOpenTrayMenuTheListStaysBehindAndTakesKeysThroughTheTap)
{
    open();
    EXPECT_FALSE(flow.panels().sendList.panel()->staysInBackground()) << "nothing else holds the keyboard";
    EXPECT_FALSE(desktop.grabs().isHeld());
    session.closePalette();

    QMenu menu;
    menu.addAction(QStringLiteral("Send a File or Video…"));
    trayMenu = &menu;
    menu.popup(QPoint(10, 10));
    open();
    EXPECT_TRUE(flow.panels().sendList.panel()->staysInBackground());
    EXPECT_TRUE(desktop.grabs().isHeld());
    EventTaps::Event key;
    key.kind = EventTaps::EventKind::keyDown;
    key.keyCode = keyD;
    key.characters = QStringLiteral("d");
    desktop.grabs().post(key);
    EXPECT_FALSE(session.isOpen());
    EXPECT_FALSE(desktop.grabs().isHeld()) << "closing stops the tap";
    EXPECT_FALSE(menu.isVisible()) << "dictation does not work with the menu open";
    nextTurn();
    EXPECT_TRUE(started.first().startsWith(QLatin1String("startDictation")));

    menu.popup(QPoint(10, 10));
    open();
    key.keyCode = keyS;
    key.characters = QStringLiteral("s");
    desktop.grabs().post(key);
    EXPECT_TRUE(menu.isVisible()) << "the area screenshot works over the open menu";
}

TEST_F(SendListSessionTest, overABrowserTheListShowsThePageTitleWhenAllowed)
{
    const QString chrome = QStringLiteral("com.google.Chrome");
    desktop.apps().launch(chrome, QStringLiteral("Chrome"));
    desktop.apps().bringToFront(chrome);
    desktop.browsers().setFrontTab(chrome, QStringLiteral("Release notes"),
                                   QStringLiteral("https://example.org/notes"));
    for (const bool allowed : {false, true}) {
        desktop.browsers().setAutomationAllowed(chrome, allowed);
        const auto model = open();
        ASSERT_TRUE(model->inBrowser());
        backgroundPool().waitForDone();
        nextTurn();
        EXPECT_EQ(model->pageTitle(), allowed ? std::optional(QStringLiteral("Release notes")) : std::nullopt);
        EXPECT_EQ(model->detailText(AppAction::page), model->pageTitle());
        session.closePalette();
    }
}

TEST(ClipboardShareTest, copiesWhatTheClipboardTakesAndKeepsTheRest)
{
    const Payload first = Payload::Image{QByteArray("a"), QSizeF(1, 1), QStringLiteral("first")};
    const Payload second = Payload::Image{QByteArray("b"), QSizeF(1, 1), QStringLiteral("second")};
    const Payload text = Payload::Text{QStringLiteral("words")};
    const Payload link = Payload::Link{QStringLiteral("Page"), QStringLiteral("https://example.org")};

    const ClipboardShare texts = clipboardShare({text, link});
    EXPECT_EQ(texts.copied.size(), 2) << "texts and links go as one text";
    EXPECT_TRUE(texts.kept.isEmpty());

    const ClipboardShare mixed = clipboardShare({text, first, second});
    ASSERT_EQ(mixed.copied.size(), 1);
    EXPECT_EQ(mixed.copied.first().kindName(), QStringLiteral("Screenshot"));
    EXPECT_EQ(std::get<Payload::Image>(mixed.copied.first().value()).name, QStringLiteral("first"));
    EXPECT_EQ(mixed.kept.size(), 2);
}

TEST_F(SendListSessionTest, returnToTheClipboardCopiesOneThingAndKeepsTheRestWaiting)
{
    flow.stack() = {picture(QStringLiteral("one")), picture(QStringLiteral("two")), Payload::Text{QStringLiteral("x")}};
    const auto model = open();
    model->setStopIndex(int(model->stops().indexOf(PaletteStop::clipboard())));
    EXPECT_TRUE(session.handlePaletteKey(36, std::nullopt, false, model));
    nextTurn();
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().items.size(), 1);
    EXPECT_EQ(flow.stack().size(), 2);
    EXPECT_EQ(stackChanges, 1);
    ASSERT_NE(resultView(), nullptr);
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Copied one of them"));
    EXPECT_EQ(resultView()->fields().message, QStringLiteral("2 more things are still waiting."));

    // Texts alone fit: everything goes and the stack is empty.
    flow.stack() = {Payload::Text{QStringLiteral("a")}, Payload::Text{QStringLiteral("b")}};
    session.speakAboutStack({SendChoice::Clipboard{}}, false, std::nullopt);
    EXPECT_EQ(sent.last().items.size(), 2);
    EXPECT_TRUE(flow.stack().isEmpty());
}

TEST_F(SendListSessionTest, aSpokenNoteKeepsTheItemsWaitingUntilTheWordsArrive)
{
    const QList<Payload> waiting{picture(QStringLiteral("one")), Payload::Text{QStringLiteral("two")}};
    flow.stack() = waiting;
    session.speakAboutStack({}, true, QStringLiteral("Why?"));
    ASSERT_TRUE(listening);
    EXPECT_EQ(flow.listeningKind(), AppAction::dictate);
    EXPECT_EQ(listening->title, QStringLiteral("Now say something about them"));
    EXPECT_EQ(listening->hint,
              QStringLiteral("It goes in under everything waiting. Nothing is sent until you press Enter."));
    EXPECT_EQ(flow.stack().size(), 2) << "nothing is taken while listening";

    listening->ended(); // cancelled, refused or failed
    EXPECT_EQ(flow.stack().size(), 2);
    EXPECT_TRUE(sent.isEmpty());

    session.speakAboutStack({}, true, std::nullopt);
    listening->heard(QStringLiteral("  look at these \n"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().note, QStringLiteral("look at these"));
    EXPECT_EQ(sent.first().items.size(), 2);
    EXPECT_TRUE(flow.stack().isEmpty());
}

} // namespace
} // namespace quorvel::test
