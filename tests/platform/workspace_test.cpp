#include "support/sim_desktop_test.h"

#include <QSignalSpy>

namespace quorvel::test {
namespace {

class SimWorkspaceTest : public SimDesktopTest {
protected:
    sim::SimWorkspace& apps() { return desktop.apps(); }
    QStringList activatedIds;

    void SetUp() override
    {
        QObject::connect(&apps(), &Workspace::didActivateApplication, [this](const RunningApplication& application) {
            activatedIds << application.bundleIdentifier;
        });
    }
};

TEST_F(SimWorkspaceTest, aDesktopIsScriptedInAFewLines)
{
    apps().install(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"));
    apps().launch(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    apps().launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
    apps().bringToFront(QStringLiteral("com.apple.Notes"));

    ASSERT_TRUE(apps().frontmostApplication());
    EXPECT_EQ(apps().frontmostApplication()->localizedName, QStringLiteral("Notes"));
    EXPECT_EQ(apps().runningApplications().size(), 3); // Quorvel itself runs too
    EXPECT_EQ(apps().applicationPath(QStringLiteral("com.anthropic.claudefordesktop")),
              QStringLiteral("/Applications/Claude.app"));
    EXPECT_TRUE(apps().runningApplications(QStringLiteral("com.anthropic.claudefordesktop")).isEmpty());
    EXPECT_EQ(apps().currentApplication().bundleIdentifier, QStringLiteral("app.quorvel.Quorvel"));
}

TEST_F(SimWorkspaceTest, activationNotificationsArriveInOrderOnTheMainQueue)
{
    apps().launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
    apps().launch(QStringLiteral("com.apple.Terminal"), QStringLiteral("Terminal"));
    apps().bringToFront(QStringLiteral("com.apple.Notes"));
    apps().bringToFront(QStringLiteral("com.apple.Terminal"));
    apps().bringToFront(QStringLiteral("com.apple.Terminal")); // already in front: no news

    EXPECT_TRUE(activatedIds.isEmpty()) << "delivered on a later turn, not inline";
    settle();
    EXPECT_EQ(activatedIds, (QStringList{QStringLiteral("com.apple.Notes"), QStringLiteral("com.apple.Terminal")}));
}

TEST_F(SimWorkspaceTest, activationTakesTheDelayTheTestSets)
{
    const auto notes = apps().launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
    apps().setActivationDelay(300ms);

    ASSERT_TRUE(apps().activate(notes));
    advance(299ms);
    EXPECT_FALSE(apps().frontmostApplication());
    advance(1ms);
    ASSERT_TRUE(apps().frontmostApplication());
    EXPECT_EQ(apps().frontmostApplication()->processIdentifier, notes.processIdentifier);
    EXPECT_EQ(activatedIds, QStringList{QStringLiteral("com.apple.Notes")});
    EXPECT_EQ(apps().activationRequests().size(), 1);
}

TEST_F(SimWorkspaceTest, launchAndTerminationAreAnnouncedAndAQuitApplicationCannotBeActivated)
{
    QSignalSpy launched(&apps(), &Workspace::didLaunchApplication);
    QSignalSpy terminated(&apps(), &Workspace::didTerminateApplication);
    const auto notes = apps().launch(QStringLiteral("com.apple.Notes"), QStringLiteral("Notes"));
    apps().bringToFront(notes.processIdentifier);
    apps().terminate(notes.processIdentifier);
    settle();

    EXPECT_EQ(launched.count(), 1);
    ASSERT_EQ(terminated.count(), 1);
    EXPECT_TRUE(terminated.first().first().value<RunningApplication>().isTerminated);
    EXPECT_FALSE(apps().frontmostApplication());
    EXPECT_FALSE(apps().activate(notes));
}

} // namespace
} // namespace quorvel::test
