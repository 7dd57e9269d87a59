#include "app/launch_sequence.h"
#include "app/application_shell.h"
#include "app/main_menu.h"
#include "app/single_copy.h"
#include "app/tray_item.h"
#include "fake_send_flow.h"
#include "hub/help/help_page.h"
#include "hub/hub_window.h"
#include "input/hotkey_center.h"
#include "model/history/handoffs_folder.h"
#include "model/history/history.h"
#include "model/settings/preferences.h"
#include "onboarding/onboarding_model.h"
#include "onboarding/onboarding_window.h"
#include "platform/sim/sim_desktop.h"
#include "services/build_facts.h"
#include "services/feedback/feedback_model.h"
#include "services/feedback/feedback_window.h"
#include "services/updates/update_trail.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

namespace {

using namespace quorvel;
using namespace std::chrono_literals;
using quorvel::test::FakeSendFlow;

// Notes every step it is asked to take.
class RecordedSteps : public LaunchSteps {
public:
    bool testRun = false;
    bool otherCopy = false;
    QStringList taken;

    bool isTestRun() override { return note("testRun"), testRun; }
    bool forwardToRunningCopy() override { return note("singleCopy"), otherCopy; }
    void quit() override { note("quit"); }
    void makeServices() override { note("services"); }
    void registerFonts() override { note("fonts"); }
    void installMainMenu() override { note("mainMenu"); }
    void startPruning() override { note("prune"); }
    void startAgentRegistry() override { note("registry"); }
    void makeTrayItem() override { note("tray"); }
    void connectShortcuts() override { note("shortcuts"); }
    void refreshInputTriggers() override { note("triggers"); }
    void startUpdates() override { note("updates"); }
    void startUsageNotes() override { note("usageNotes"); }
    void scheduleWarmUp() override { note("warmUp"); }
    void applyLook() override { note("look"); }
    void handleOwnArguments() override { note("links"); }
    void openSetupUnlessFinished() override { note("setup"); }

private:
    void note(const char* step) { taken.append(QString::fromLatin1(step)); }
};

TEST(LaunchSequence, runsEveryStepInOrderAndStopsEarlyForATestRunOrASecondCopy)
{
    struct Case {
        bool testRun;
        bool otherCopy;
        QString steps;
    };
    const Case cases[] = {
        {false, false,
         QStringLiteral(
             "testRun singleCopy services fonts mainMenu prune registry tray shortcuts triggers updates usageNotes "
             "warmUp look links setup")},
        {true, false, QStringLiteral("testRun")},
        {false, true, QStringLiteral("testRun singleCopy quit")},
    };
    for (const auto& entry : cases) {
        RecordedSteps steps;
        steps.testRun = entry.testRun;
        steps.otherCopy = entry.otherCopy;
        runLaunchSequence(steps);
        EXPECT_EQ(steps.taken.join(QLatin1Char(' ')), entry.steps);
    }
}

// The real shell over a simulated desktop and a recording send flow.
class ShellOnSimDesktop : public ::testing::Test {
protected:
    std::unique_ptr<ApplicationShell> launch(const QStringList& arguments = {},
                                             const std::function<void(sim::SimDesktop&)>& before = {})
    {
        auto shell = std::make_unique<ApplicationShell>(
            ApplicationShell::Start{singleCopy, arguments,
                                    [this, before] {
                                        auto made = std::make_unique<sim::SimDesktop>();
                                        desktop = made.get();
                                        if (setupFinished)
                                            made->defaults().set(QStringLiteral("hasFinishedOnboarding"), true);
                                        if (before)
                                            before(*made);
                                        return std::unique_ptr<Platform>(std::move(made));
                                    },
                                    &flow});
        shell->ignoreTestRun();
        EXPECT_TRUE(shell->launch());
        return shell;
    }

    QTemporaryDir runtime;
    SingleCopy singleCopy{runtime.path()};
    FakeSendFlow flow;
    sim::SimDesktop* desktop = nullptr;
    bool setupFinished = true; // most tests start as a user who set the application up
};

TEST_F(ShellOnSimDesktop, theFirstStartOpensTheSetupUntilItWasFinished)
{
    setupFinished = false;
    auto shell = launch();
    EXPECT_TRUE(shell->setupWindow().isVisible());
    EXPECT_EQ(shell->setupWindow().model()->step(), OnboardingStep::welcome);

    // Without a tray the main window opened too; the user closed it.
    if (QWidget* hub = shell->hubWindow().hubWindow())
        hub->close();
    shell->setupWindow().finish();
    EXPECT_FALSE(shell->setupWindow().isVisible());
    EXPECT_TRUE(shell->hubWindow().isVisible()) << "finishing shows Home";
    EXPECT_EQ(shell->hubWindow().selectedTab(), SettingsTab::home);
    EXPECT_EQ(shell->platform().defaults().boolean(QStringLiteral("hasFinishedOnboarding")), true);
}

TEST_F(ShellOnSimDesktop, aStartAfterTheSetupWasFinishedOpensNoSetup)
{
    auto shell = launch();
    EXPECT_FALSE(shell->setupWindow().isVisible());
}

TEST_F(ShellOnSimDesktop, underTheTestRunnerNothingStarts)
{
    ApplicationShell shell({singleCopy, {}, [] { return std::unique_ptr<Platform>(); }, &flow});
    EXPECT_FALSE(shell.launch());
    EXPECT_FALSE(QFile::exists(singleCopy.socketPath()));
}

TEST_F(ShellOnSimDesktop, shortcutsRunActionsAndWorkflowsThroughTheFlow)
{
    auto shell = launch();
    ASSERT_TRUE(shell->hotkeys().onAction);
    shell->hotkeys().onAction(AppAction::textFromArea);
    CustomAction workflow;
    workflow.name = QStringLiteral("Review");
    shell->hotkeys().onCustom(workflow);
    EXPECT_EQ(flow.calls,
              (QStringList{QStringLiteral("run textFromArea shortcut"), QStringLiteral("workflow Review action")}));
    EXPECT_TRUE(shell->hotkeys().isHandlerInstalled());
    EXPECT_NE(shell->trayItem(), nullptr);
    EXPECT_NE(shell->mainMenu(), nullptr);
}

TEST_F(ShellOnSimDesktop, theTraysUpdateRowAsksTheUpdater)
{
    const auto shell = launch();
    QMenu& menu = shell->trayItem()->menu();
    Q_EMIT menu.aboutToShow();
    QAction* check = nullptr;
    for (QAction* action : menu.actions())
        if (action->text() == QStringLiteral("Check for Updates…"))
            check = action;
    ASSERT_NE(check, nullptr);
    ASSERT_TRUE(check->isEnabled());
    check->trigger();
    // This build names no feed: the check ends at once, and says why.
    const QStringList trail = updateTrail::read(desktop->defaults());
    ASSERT_EQ(trail.size(), 1);
    EXPECT_TRUE(trail.first().endsWith(
        QStringLiteral(" check asked for finished: This build of Quorvel has no list of versions to check.")));
}

TEST_F(ShellOnSimDesktop, warmsUpOnceASecondAfterLaunch)
{
    auto shell = launch();
    desktop->time().advance(999ms);
    EXPECT_EQ(shell->warmUpCount(), 0);
    desktop->time().advance(1ms);
    EXPECT_EQ(shell->warmUpCount(), 1);
    desktop->time().advance(3h);
    EXPECT_EQ(shell->warmUpCount(), 1);
}

TEST_F(ShellOnSimDesktop, prunesTheHistoryEveryHour)
{
    auto shell = launch();
    shell->history().add(Payload(Payload::Text{QStringLiteral("hello")}), std::nullopt, QStringLiteral("Copied"));
    ASSERT_EQ(shell->history().entries().size(), 1);
    desktop->time().advance(std::chrono::hours(7 * 24) - 30min);
    EXPECT_EQ(shell->history().entries().size(), 1);
    // Past seven days, the next hourly pruning drops it.
    desktop->time().advance(90min);
    EXPECT_TRUE(shell->history().entries().isEmpty());
}

TEST_F(ShellOnSimDesktop, pruningLeavesTheFilesASendStillHolds)
{
    const QDir folder(HandoffsFolder::url().toLocalFile());
    folder.mkpath(QStringLiteral("."));
    const auto held = folder.filePath(QStringLiteral("Recording.mov"));
    const auto stale = folder.filePath(QStringLiteral("Old.png"));
    flow.inUse = {held};
    auto shell = launch({}, [&](sim::SimDesktop& made) {
        // Files go after an hour while the history is not kept.
        made.defaults().set(QStringLiteral("keepHistory"), false);
        for (const auto& path : {held, stale}) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.setFileTime(made.scheduler().currentDateTime().addSecs(-2 * 3600), QFileDevice::FileModificationTime);
        }
    });
    EXPECT_TRUE(QFile::exists(held));
    EXPECT_FALSE(QFile::exists(stale));
    QFile::remove(held);
}

TEST_F(ShellOnSimDesktop, onlyTheFirstLinkOfTheSchemeGoesToTheFlow)
{
    auto shell = launch({QStringLiteral("--verbose"), QStringLiteral("https://example.org"),
                         QStringLiteral("quorvel://screenshot?to=clipboard"), QStringLiteral("quorvel://page")});
    EXPECT_EQ(flow.calls, QStringList{QStringLiteral("link quorvel://screenshot?to=clipboard")});

    flow.calls.clear();
    Q_EMIT singleCopy.argumentsReceived({QStringLiteral("quorvel://dictate")});
    Q_EMIT singleCopy.argumentsReceived({QStringLiteral("mailto:someone@example.org")});
    EXPECT_EQ(flow.calls, QStringList{QStringLiteral("link quorvel://dictate")});
}

TEST_F(ShellOnSimDesktop, theFeedbackRowsOfTheTrayAndTheMainMenuOpenTheFeedbackWindow)
{
    auto shell = launch();
    const auto rowOf = [](const QList<QAction*>& actions, const QString& title) -> QAction* {
        for (auto* action : actions)
            if (action->text().section(QLatin1Char('\t'), 0, 0) == title)
                return action;
        return nullptr;
    };
    auto& feedback = shell->feedbackWindow();
    Q_EMIT shell->trayItem()->menu().aboutToShow();
    for (const auto& [title, kind] : {std::pair{QStringLiteral("Report a Problem…"), feedback::Kind::bug},
                                      std::pair{QStringLiteral("Send Feedback…"), feedback::Kind::feedback}}) {
        auto* row = rowOf(shell->trayItem()->menu().actions(), title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        EXPECT_TRUE(row->isEnabled()) << title.toStdString();
        row->trigger();
        ASSERT_NE(feedback.window(), nullptr);
        EXPECT_EQ(feedback.model()->kind(), kind);
        feedback.close();
    }

    QWidget window;
    QMenuBar* bar = shell->mainMenu()->install(window);
    QMenu* help = nullptr;
    for (auto* top : bar->actions())
        if (top->text() == QStringLiteral("Help"))
            help = top->menu();
    ASSERT_NE(help, nullptr);
    for (const auto& [title, kind] : {std::pair{QStringLiteral("Report a Problem…"), feedback::Kind::bug},
                                      std::pair{QStringLiteral("Send Feedback…"), feedback::Kind::feedback}}) {
        auto* row = rowOf(help->actions(), title);
        ASSERT_NE(row, nullptr) << title.toStdString();
        EXPECT_TRUE(row->isEnabled()) << title.toStdString();
        row->trigger();
        ASSERT_NE(feedback.window(), nullptr);
        EXPECT_EQ(feedback.model()->kind(), kind);
        feedback.close();
    }
}

TEST_F(ShellOnSimDesktop, withoutATrayTheMainWindowOpensAtStart)
{
    ASSERT_FALSE(TrayItem::isTrayAvailable()) << "the tests' desktop has no tray";
    auto shell = launch();
    EXPECT_TRUE(shell->hubWindow().isVisible());
    EXPECT_EQ(shell->hubWindow().selectedTab(), SettingsTab::home);
}

TEST_F(ShellOnSimDesktop, withoutAFlowOfItsOwnTheShellMakesTheApplicationsFlow)
{
    auto shell = std::make_unique<ApplicationShell>(ApplicationShell::Start{
        singleCopy, {}, [] { return std::unique_ptr<Platform>(std::make_unique<sim::SimDesktop>()); }, nullptr});
    shell->ignoreTestRun();
    ASSERT_TRUE(shell->launch());
    ASSERT_NE(shell->sendFlowHost(), nullptr);
    shell->hotkeys().onAction(AppAction::page);
    EXPECT_EQ(shell->platform().defaults().text(QStringLiteral("lastAction")), QStringLiteral("page"));
}

TEST_F(ShellOnSimDesktop, aLaterStartWithoutALinkBringsTheOpenWindowForwardOrOpensTheMainWindow)
{
    auto shell = launch();
    HubWindow& hub = shell->hubWindow();
    hub.show(SettingsTab::general);
    hub.hubWindow()->showMinimized();
    Q_EMIT singleCopy.argumentsReceived({});
    EXPECT_EQ(hub.selectedTab(), SettingsTab::general) << "a shown window keeps its page";
    EXPECT_FALSE(hub.hubWindow()->isMinimized()) << "and comes forward";

    hub.hubWindow()->close();
    Q_EMIT singleCopy.argumentsReceived({QStringLiteral("quorvel://page")});
    EXPECT_FALSE(hub.isVisible()) << "a link only runs";
    EXPECT_EQ(flow.calls, QStringList{QStringLiteral("link quorvel://page")});

    Q_EMIT singleCopy.argumentsReceived({QStringLiteral("--verbose")});
    EXPECT_TRUE(hub.isVisible());
    EXPECT_EQ(hub.selectedTab(), SettingsTab::home);
}

TEST_F(ShellOnSimDesktop, theHelpPageHandsOverToThePermissionsPageAndTheSetup)
{
    auto shell = launch();
    HubWindow& hub = shell->hubWindow();
    hub.show(SettingsTab::help);
    auto* help = qobject_cast<HelpPage*>(hub.currentPage());
    ASSERT_TRUE(help);

    help->button(QStringLiteral("Copy"))->click();
    EXPECT_EQ(desktop->clipboard().string(), QStringLiteral("Quorvel ") + versionText());

    help->button(QStringLiteral("Permissions"))->click();
    EXPECT_EQ(hub.selectedTab(), SettingsTab::permissions);

    hub.show(SettingsTab::help);
    help = qobject_cast<HelpPage*>(hub.currentPage());
    ASSERT_TRUE(help) << "the page is made afresh";
    help->button(QStringLiteral("Start"))->click();
    EXPECT_TRUE(shell->setupWindow().isVisible());
    EXPECT_EQ(shell->setupWindow().model()->step(), OnboardingStep::welcome);
    EXPECT_FALSE(shell->platform().defaults().boolean(QStringLiteral("hasFinishedOnboarding")).value_or(true));
}

} // namespace
