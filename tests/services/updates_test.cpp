#include "services/updates/updates.h"

#include "hub/settings/updates_group.h"
#include "platform/defaults.h"
#include "services/updates/update_trail.h"
#include "services/updates/updates_group_source.h"
#include "support/sim_desktop_test.h"

#include <QTemporaryDir>

namespace quorvel::test {
namespace {

// An updater that keeps its automatic-checks flag in memory, shared across "launches".
struct FakeUpdater final : Updater {
    bool& automaticFlag;
    bool startFails = false;
    int checks = 0;
    explicit FakeUpdater(bool& flag)
        : automaticFlag(flag)
    {
    }
    std::optional<UpdateError> start() override
    {
        if (startFails)
            return UpdateError{UpdateError::Code::notConfigured, QStringLiteral("no feed")};
        return std::nullopt;
    }
    bool automaticallyChecksForUpdates() const override { return automaticFlag; }
    void setAutomaticallyChecksForUpdates(bool on) override { automaticFlag = on; }
    void checkForUpdates() override { ++checks; }
    std::optional<QDateTime> lastUpdateCheckDate() const override { return std::nullopt; }
};

struct NoPanel final : UpdatePanelPresenter {
    void showUpdatePanel() override { }
    void closeUpdatePanel() override { }
    void bringUpdatePanelToFront() override { }
};

class UpdatesTest : public SimDesktopTest {
protected:
    QTemporaryDir folder;
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    NoPanel panel;
    bool storedAutomatic = true;
    FakeUpdater* updater = nullptr;

    std::unique_ptr<Updates> launch(bool startFails = false)
    {
        auto updates = std::make_unique<Updates>(
            defaults, desktop.scheduler(), UpdateDriver::Services{&panel, {}, {}, {}, QStringLiteral("1.0 (1)"), {}},
            [this, startFails](UpdateUserDriver&, UpdaterDelegate&) {
                auto made = std::make_unique<FakeUpdater>(storedAutomatic);
                made->startFails = startFails;
                updater = made.get();
                return made;
            });
        updates->start();
        return updates;
    }
};

TEST_F(UpdatesTest, theEndOfEveryCheckIsWrittenToTheTrail)
{
    struct Case {
        long kind;
        std::optional<UpdateError> error;
        QString text;
    };
    const QList<Case> cases = {
        {1, UpdateError{UpdateError::Code::noUpdateFound, QStringLiteral("Nothing newer than build 1.")},
         QStringLiteral("check in the background finished: nothing newer")},
        {2, std::nullopt, QStringLiteral("check asked for finished: ok")},
        {7, std::nullopt, QStringLiteral("check asked for finished: ok")},
        {2, UpdateError{UpdateError::Code::network, QStringLiteral("The server answered 500.")},
         QStringLiteral("check asked for finished: The server answered 500.")},
        // Only our own typed result means nothing newer, whatever a description says.
        {1, UpdateError{UpdateError::Code::feedInvalid, QStringLiteral("code 1001")},
         QStringLiteral("check in the background finished: code 1001")},
    };
    const auto updates = launch();
    for (const Case& each : cases) {
        defaults.remove(updateTrail::key);
        updates->updateCycleFinished(UpdateCheckKind(each.kind), each.error);
        EXPECT_EQ(updateTrail::read(defaults), QStringList{QStringLiteral("2026-03-02T09:00:00Z ") + each.text});
    }
}

TEST_F(UpdatesTest, theTrailKeepsTheNewestTwelveLines)
{
    const auto updates = launch();
    for (int line = 1; line <= 13; ++line) {
        updates->noteTrail(QStringLiteral("event %1").arg(line));
        advance(1s);
    }
    const QStringList trail = updateTrail::read(defaults);
    ASSERT_EQ(trail.size(), 12);
    EXPECT_EQ(trail.first(), QStringLiteral("2026-03-02T09:00:01Z event 2"));
    EXPECT_EQ(trail.last(), QStringLiteral("2026-03-02T09:00:12Z event 13"));
}

TEST_F(UpdatesTest, theSwitchWritesThroughAndReadsBackAfterARelaunch)
{
    auto updates = launch();
    EXPECT_TRUE(updates->automatic()) << "the switch shows the updater's own setting";
    updates->writeAutomatic(false);
    EXPECT_FALSE(storedAutomatic) << "stored on the updater at once";
    updates.reset();

    updates = launch();
    EXPECT_FALSE(updates->automatic());
    updates.reset();

    storedAutomatic = true;
    updates = launch(true); // the updater does not start
    EXPECT_TRUE(updates->automatic()) << "still in step with the updater";
    updates->checkForUpdates();
    EXPECT_EQ(updater->checks, 1) << "a check the person asks for still reaches the updater";
}

TEST_F(UpdatesTest, theUpdatesCardFollowsTheChecker)
{
    const auto updates = launch();
    const auto card = makeUpdatesGroupModel(*updates, desktop.scheduler());
    bool redrawn = false;
    QObject::connect(card.get(), &UpdatesGroupModel::changed, [&] { redrawn = true; });

    card->setAutomatic(false);
    EXPECT_FALSE(storedAutomatic);
    EXPECT_FALSE(updates->automatic());

    redrawn = false;
    updates->updateCycleFinished(UpdateCheckKind::asked, std::nullopt);
    EXPECT_TRUE(redrawn) << "the last check's line is read again after a check";

    card->checkNow();
    EXPECT_EQ(updater->checks, 1);
}

} // namespace
} // namespace quorvel::test
