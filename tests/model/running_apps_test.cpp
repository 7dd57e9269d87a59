#include "model/agents/running_apps.h"
#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

RunningApplication application(qint32 pid, const QString& name, const QString& bundleIdentifier = {})
{
    RunningApplication made;
    made.processIdentifier = pid;
    made.localizedName = name;
    made.bundleIdentifier = bundleIdentifier;
    return made;
}

struct ShownWindow {
    QString ownerName;
    std::optional<qint32> ownerPid;
    int layer = WindowLayer::normal;
    bool isOnScreen = true;
};

class RunningAppPIDTest : public SimDesktopTest {
protected:
    // Opens the windows so that the window list reads them front to back as given.
    void show(const QList<ShownWindow>& frontToBack)
    {
        for (auto shown = frontToBack.crbegin(); shown != frontToBack.crend(); ++shown) {
            WindowInfo window;
            window.ownerName = shown->ownerName;
            window.ownerPid = shown->ownerPid;
            window.bounds = {0, 0, 400, 300};
            window.layer = shown->layer;
            window.isOnScreen = shown->isOnScreen;
            desktop.windows().open(window);
        }
    }
};

TEST_F(RunningAppPIDTest, anApplicationThatReportsNoProcessIsFoundByTheFirstWindowOfItsName)
{
    show({
        {QString(), 901},
        {QStringLiteral("Terminal"), 501},
        {QStringLiteral("Notes"), 612},
        {QStringLiteral("Notes"), 613},
        {QStringLiteral("Ghost"), std::nullopt},
        {QStringLiteral("Ghost"), 700},
        {QStringLiteral("Minimised"), 800, WindowLayer::normal, false},
        {QStringLiteral("Wallpaper"), 900, WindowLayer::desktop},
    });

    const struct {
        RunningApplication application;
        qint32 expected;
        const char* why;
    } cases[] = {
        {application(-1, QStringLiteral("Notes")), 612, "the first window of that name, behind another's"},
        {application(0, QStringLiteral("Notes")), 612, "0 is no process either"},
        {application(42, QStringLiteral("Notes")), 42, "a reported process is used as it is"},
        {application(-1, QStringLiteral("Mail")), -1, "no window of that name"},
        {application(-1, QString()), -1, "no name to look for; a nameless window does not match"},
        {application(-1, QStringLiteral("Ghost")), -1, "only the first window of the name counts"},
        {application(-1, QStringLiteral("Minimised")), -1, "windows off screen are not looked at"},
        {application(-1, QStringLiteral("Wallpaper")), -1, "desktop elements are not looked at"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(runningAppPID(each.application, desktop.windowList()), each.expected) << each.why;
}

TEST_F(RunningAppPIDTest, aLaunchedProcessWithoutAnIdentifierIsReachedThroughItsWindow)
{
    const auto helper = desktop.apps().launch(
        application(-1, QStringLiteral("Claude"), QStringLiteral("com.anthropic.claudefordesktop")));
    show({{QStringLiteral("Claude"), 4321}});

    EXPECT_EQ(runningAppPID(helper, desktop.windowList()), 4321);
}

TEST(IsSameAppTest, comparesByProcessWhenBothHaveOneElseByBundleIdentifier)
{
    const QString notes = QStringLiteral("com.apple.Notes");
    const QString terminal = QStringLiteral("com.apple.Terminal");
    const RunningApplication running = application(10, QStringLiteral("Notes"), notes);
    const struct {
        RunningApplication a;
        std::optional<RunningApplication> b;
        bool expected;
        const char* why;
    } cases[] = {
        {running, std::nullopt, false, "nothing to compare with"},
        {running, running, true, "an application is itself"},
        {running, application(11, QString(), notes), false, "two processes of one bundle are two applications"},
        {running, application(10, QString(), terminal), true, "one process is one application"},
        {application(-1, QString(), notes), application(11, QString(), notes), true, "no process: the bundle decides"},
        {application(10, QString(), notes), application(0, QString(), notes), true, "0 is no process either"},
        {application(-1, QString(), notes), application(11, QString(), terminal), false, "different bundles"},
        {application(0, QString()), application(11, QString()), false, "no bundle on either side"},
        {application(-1, QString(), notes), application(-1, QString()), false, "no bundle on one side"},
    };
    for (const auto& each : cases)
        EXPECT_EQ(isSameApp(each.a, each.b), each.expected) << each.why;
}

} // namespace
} // namespace quorvel::test
