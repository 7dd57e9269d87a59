#include "model/agents/agent_target.h"
#include "support/sim_desktop_test.h"

#include <limits>

namespace quorvel::test {
namespace {

const QString safariID = QStringLiteral("com.apple.Safari");

AgentTarget windowTarget(const QRectF& frame, const QString& title = QStringLiteral("Chat"))
{
    return AgentTarget{safariID, QStringLiteral("Safari"), false, std::nullopt, AppWindow{title, frame}};
}

TEST(AgentTargetTest, identifiersForApplicationsTabsAndWindows)
{
    const WebTab tab{1, 3, QStringLiteral("Chat"), QStringLiteral("https://chat.example")};
    const qreal notANumber = std::numeric_limits<qreal>::quiet_NaN();
    const struct {
        AgentTarget target;
        const char* id;
    } cases[] = {
        {{safariID, QStringLiteral("Safari"), false, std::nullopt, std::nullopt}, "com.apple.Safari"},
        {{safariID, QStringLiteral("Safari"), false, tab, std::nullopt}, "web:com.apple.Safari:1:3"},
        {windowTarget(QRectF(-20.7, 25.2, 800.9, 600.0)), "win:com.apple.Safari:-20,25,800,600"},
        {windowTarget(QRectF(-0.6, 10.9, 300.5, 200.99)), "win:com.apple.Safari:0,10,300,200"},
        {windowTarget(QRectF(100, 100, -50.5, -20)), "win:com.apple.Safari:49,80,50,20"},
        {{safariID, QStringLiteral("Safari"), false, tab, AppWindow{QStringLiteral("Chat"), QRectF(1, 2, 3, 4)}},
         "web:com.apple.Safari:1:3"},
        {windowTarget(QRectF(notANumber, 0, 1e300, 10)), "win:com.apple.Safari:0,0,1000000000000000,10"},
        // Markers in the identifier are its own text, never places to fill.
        {{QStringLiteral("org.odd%1%2app"), QStringLiteral("Odd"), false, tab, std::nullopt}, "web:org.odd%1%2app:1:3"},
        {{QStringLiteral("org.odd%2app"), QStringLiteral("Odd"), false, std::nullopt,
          AppWindow{QString(), QRectF(1, 2, 3, 4)}},
         "win:org.odd%2app:1,2,3,4"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(example.target.id(), QString::fromUtf8(example.id));
}

TEST(AgentTargetTest, equalOnlyWhenEveryFieldIs)
{
    const AgentTarget base = windowTarget(QRectF(10, 10, 800, 600));
    AgentTarget renamed = base;
    renamed.name = QStringLiteral("Safari Technology");
    AgentTarget terminal = base;
    terminal.isTerminal = true;
    const AgentTarget movedOnePoint = windowTarget(QRectF(11, 10, 800, 600));

    EXPECT_EQ(base, windowTarget(QRectF(10, 10, 800, 600)));
    EXPECT_NE(base, renamed);
    EXPECT_NE(base, terminal);
    EXPECT_NE(base, movedOnePoint);
    EXPECT_TRUE(base.window->isSame(*movedOnePoint.window)) << "though delivery takes them for one window";
}

TEST(AgentTargetTest, terminalsAreKnownByTheirExactIdentifier)
{
    EXPECT_TRUE(AgentTarget::isTerminalID(QStringLiteral("com.apple.Terminal")));
    EXPECT_TRUE(AgentTarget::isTerminalID(QStringLiteral("com.googlecode.iterm2")));
    EXPECT_FALSE(AgentTarget::isTerminalID(QStringLiteral("com.apple.terminal")));
    EXPECT_FALSE(AgentTarget::isTerminalID(safariID));
}

class AgentTargetsTest : public SimDesktopTest {
protected:
    sim::SimWorkspace& apps() { return desktop.apps(); }
    AgentTargets targets{desktop.workspace()};

    std::optional<QString> nameFor(const QString& bundleID)
    {
        const auto target = targets.forBundleID(bundleID);
        return target ? std::optional<QString>(target->name) : std::nullopt;
    }
};

TEST_F(AgentTargetsTest, aTargetIsNamedByTheRunningAppThenItsDisplayNameThenItsFile)
{
    apps().install(QStringLiteral("com.anthropic.claudefordesktop"), QString(),
                   QStringLiteral("/Applications/Claude.app"));
    apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT Desktop"),
                   QStringLiteral("/Applications/ChatGPT.app"));
    apps().install(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    RunningApplication nameless;
    nameless.bundleIdentifier = QStringLiteral("org.example.helper");
    nameless.processIdentifier = 900;
    apps().launch(nameless);

    EXPECT_EQ(nameFor(QStringLiteral("com.openai.chat")), QStringLiteral("ChatGPT")) << "running name first";
    EXPECT_EQ(nameFor(QStringLiteral("com.anthropic.claudefordesktop")), QStringLiteral("Claude"))
        << "the file, without .app";
    EXPECT_EQ(nameFor(QStringLiteral("org.example.helper")), QStringLiteral("org.example.helper"))
        << "no name, no file";
    EXPECT_EQ(nameFor(QStringLiteral("org.example.missing")), std::nullopt);

    const auto terminal = targets.forBundleID(QStringLiteral("com.apple.Terminal"));
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->name, QStringLiteral("Terminal"));
    EXPECT_TRUE(terminal->isTerminal);
    EXPECT_FALSE(terminal->webTab || terminal->window);
    EXPECT_EQ(targets.appName(QStringLiteral("org.example.missing")), QStringLiteral("org.example.missing"));
}

TEST_F(AgentTargetsTest, anAppInsideASupportFolderCountsOnlyWhileItRuns)
{
    const QString helper = QStringLiteral("com.example.agent-helper");
    apps().install(helper, QStringLiteral("Agent Helper"),
                   QStringLiteral("/Users/me/Library/Application Support/Agent/Agent Helper.app"));
    EXPECT_EQ(nameFor(helper), std::nullopt);

    RunningApplication running;
    running.bundleIdentifier = helper;
    running.localizedName = QStringLiteral("Helper");
    running.processIdentifier = 901;
    apps().launch(running);
    EXPECT_EQ(nameFor(helper), QStringLiteral("Helper"));
}

TEST_F(AgentTargetsTest, theRunningAppSkipsProcessesThatEnded)
{
    RunningApplication ended;
    ended.bundleIdentifier = safariID;
    ended.localizedName = QStringLiteral("Safari (old)");
    ended.processIdentifier = 700;
    ended.isTerminated = true;
    apps().launch(ended);
    const auto target = targets.forBundleID(safariID);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->name, QStringLiteral("Safari (old)")) << "making a target takes the first entry as it is";
    EXPECT_EQ(targets.runningApp(*target), std::nullopt);

    const RunningApplication live = apps().launch(safariID, QStringLiteral("Safari"));
    EXPECT_EQ(targets.runningApp(*target), live);
}

TEST_F(AgentTargetsTest, anInstalledAppsIconIsReadOnceAndAMissingOneIsAskedForAgain)
{
    const QString chat = QStringLiteral("com.openai.chat");
    const AgentTarget target{chat, QStringLiteral("ChatGPT"), false, std::nullopt, std::nullopt};
    EXPECT_EQ(targets.icon(target), std::nullopt);
    EXPECT_EQ(targets.smallIcon(target), std::nullopt);

    apps().install(chat, QStringLiteral("ChatGPT"));
    ASSERT_TRUE(targets.icon(target)) << "not remembered as missing";
    ASSERT_TRUE(targets.icon(target));
    const auto small = targets.smallIcon(target);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->deviceIndependentSize(), QSizeF(16, 16));
    EXPECT_EQ(apps().iconReads(), QStringList{QStringLiteral("/Applications/ChatGPT.app")});
}

class WindowTargetsTest : public AgentTargetsTest {
protected:
    QList<AppWindow> windows;
    QList<qint32> askedFor;
    AgentTarget chat{QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"), false, std::nullopt, std::nullopt};

    void SetUp() override
    {
        targets.setWindowLister([this](const RunningApplication& application) {
            askedFor.append(application.processIdentifier);
            return windows;
        });
    }

    void openWindows(int count)
    {
        windows.clear();
        for (int i = 0; i < count; ++i)
            windows.append({QStringLiteral("Chat %1").arg(i + 1), QRectF(40.0 * i, 30, 800, 600)});
    }
};

TEST_F(WindowTargetsTest, oneTargetPerWindowInListOrderUpToTheLimit)
{
    const RunningApplication running = apps().launch(chat.bundleID, chat.name);
    openWindows(8);
    const QList<AgentTarget> perWindow = targets.windowTargets(chat, 6);
    ASSERT_EQ(perWindow.size(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(perWindow[i].window, windows[i]);
        EXPECT_EQ(perWindow[i].name, chat.name);
        EXPECT_EQ(perWindow[i].bundleID, chat.bundleID);
    }
    EXPECT_EQ(askedFor, QList<qint32>{running.processIdentifier});

    // A window target's own window is replaced in each copy.
    EXPECT_EQ(targets.windowTargets(perWindow[5], 6), perWindow);
    EXPECT_TRUE(targets.windowTargets(chat, 0).isEmpty());
}

TEST_F(WindowTargetsTest, noWindowTargetsForOneWindowATabOrAnAppThatIsNotRunning)
{
    openWindows(3);
    EXPECT_TRUE(targets.windowTargets(chat, 6).isEmpty()) << "not running";
    EXPECT_TRUE(askedFor.isEmpty());

    apps().launch(chat.bundleID, chat.name);
    AgentTarget tab = chat;
    tab.webTab = WebTab{1, 1, QStringLiteral("Chat"), QStringLiteral("https://chat.example")};
    EXPECT_TRUE(targets.windowTargets(tab, 6).isEmpty());

    openWindows(1);
    EXPECT_TRUE(targets.windowTargets(chat, 6).isEmpty());
    openWindows(2);
    EXPECT_EQ(targets.windowTargets(chat, 6).size(), 2);
}

} // namespace
} // namespace quorvel::test
