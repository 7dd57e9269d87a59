#include "services/updates/update_driver.h"

#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

using Stage = UpdatePanelModel::Stage;
using Button = UpdatePanelModel::Button;

// Records what the driver asks of the panel.
struct RecordingPanel final : UpdatePanelPresenter {
    int shows = 0;
    int closes = 0;
    int fronts = 0;
    bool open = false;
    void showUpdatePanel() override
    {
        ++shows;
        open = true;
    }
    void closeUpdatePanel() override
    {
        ++closes;
        open = false;
    }
    void bringUpdatePanelToFront() override
    {
        if (open)
            ++fronts;
    }
};

class UpdateDriverTest : public testing::Test {
protected:
    RecordingPanel panel;
    QStringList trail;
    QList<std::pair<QString, QString>> results;
    QList<std::pair<QString, QString>> problems;
    UpdateDriver driver{{&panel,
                         [this](const QString& title, const QString& message) {
                             results.append({title, message});
                         },
                         [this](const QString& title, const QString& message) {
                             problems.append({title, message});
                         },
                         [this](const QString& event) { trail.append(event); }, QStringLiteral("1.4 (142)"),
                         QUrl(QStringLiteral("https://quorvel.example/whats-new.html"))}};
    QList<UpdateChoice> replies;
    int cancellations = 0;

    UpdateReply recordReply()
    {
        return [this](UpdateChoice choice) { replies.append(choice); };
    }
    UpdateCancellation recordCancel()
    {
        return [this] { ++cancellations; };
    }
    static UpdateItem item(std::optional<QUrl> notes = std::nullopt)
    {
        UpdateItem found;
        found.build = 150;
        found.version = QStringLiteral("1.5");
        found.notes = std::move(notes);
        return found;
    }
    UpdatePanelModel& model() { return driver.model(); }
};

// The road of an update the person asked for and installs, each reply reaching the
// updater once.
TEST_F(UpdateDriverTest, anAskedForUpdateGoesFromCheckingToInstalling)
{
    driver.showUserInitiatedUpdateCheck(recordCancel());
    EXPECT_EQ(model().stage(), Stage::checking());
    EXPECT_EQ(model().content().title, QStringLiteral("Checking for updates"));

    driver.showUpdateFound(item(), {0, true}, recordReply());
    EXPECT_EQ(model().stage(), Stage::found(false));
    EXPECT_EQ(model().content().title, QStringLiteral("Quorvel 1.5 is here"));
    EXPECT_EQ(trail, QStringList{QStringLiteral("found build 150, asked for, panel shown")});

    model().install();
    model().install(); // a double click
    model().escape(); // Install, then Esc before the updater moves on
    model().later();
    EXPECT_EQ(replies, QList<UpdateChoice>{UpdateChoice::install});
    EXPECT_TRUE(panel.open) << "Install leaves the panel open";

    driver.showDownloadInitiated(recordCancel());
    EXPECT_EQ(model().content().subtitle, QStringLiteral("Starting."));
    driver.showDownloadReceivedData(100); // before any length: still starting
    EXPECT_EQ(model().content().subtitle, QStringLiteral("Starting."));
    EXPECT_EQ(model().content().bar, 0.0);
    driver.showDownloadExpectedLength(1000);
    driver.showDownloadReceivedData(150);
    EXPECT_EQ(model().content().subtitle, QStringLiteral("25%"));
    EXPECT_EQ(model().content().bar, 0.25);
    EXPECT_EQ(model().content().title, QStringLiteral("Downloading Quorvel 1.5"));
    driver.showDownloadReceivedData(5000); // more than announced
    EXPECT_EQ(model().content().subtitle, QStringLiteral("100%"));

    driver.showExtractionStarted();
    EXPECT_EQ(model().stage(), Stage::preparing());
    std::optional<UpdateChoice> installNow;
    driver.showReadyToInstallAndRelaunch([&](UpdateChoice choice) { installNow = choice; });
    EXPECT_EQ(installNow, UpdateChoice::install);
    driver.showInstallingUpdate(false, [] {});
    EXPECT_EQ(model().stage(), Stage::installing());
    EXPECT_EQ(model().content().bar, 1.0);
    EXPECT_TRUE(model().content().buttons.isEmpty());

    EXPECT_EQ(cancellations, 0);
    EXPECT_EQ(replies, QList<UpdateChoice>{UpdateChoice::install});
    EXPECT_TRUE(results.isEmpty());
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(UpdateDriverTest, laterRepliesOnceThenCloses)
{
    driver.showUpdateFound(item(), {1, false}, recordReply());
    EXPECT_EQ(trail, QStringList{QStringLiteral("found build 150, in the background, panel shown")});
    EXPECT_EQ(model().stage(), Stage::found(true)) << "a background find opens straight in the found stage";
    EXPECT_EQ(model().content().buttons, (QList<Button>{Button::whatsNew, Button::later, Button::install}));
    EXPECT_EQ(UpdatePanelModel::buttonTitle(Button::install, true), QStringLiteral("Install and restart"));

    model().escape();
    model().later();
    model().install();
    EXPECT_EQ(replies, QList<UpdateChoice>{UpdateChoice::later});
    EXPECT_FALSE(panel.open);
    EXPECT_FALSE(model().buttonsEnabled());

    // The next found update takes answers again.
    driver.showUpdateFound(item(), {0, false}, recordReply());
    EXPECT_TRUE(model().buttonsEnabled());
    model().install();
    EXPECT_EQ(replies, (QList<UpdateChoice>{UpdateChoice::later, UpdateChoice::install}));
}

TEST_F(UpdateDriverTest, cancelRunsTheCancellationOnceAndCloses)
{
    driver.showUserInitiatedUpdateCheck(recordCancel());
    model().escape();
    model().cancel();
    EXPECT_EQ(cancellations, 1);
    EXPECT_FALSE(panel.open);

    driver.showUpdateFound(item(), {0, true}, recordReply());
    model().install();
    driver.showDownloadInitiated(recordCancel());
    model().cancel();
    model().cancel();
    EXPECT_EQ(cancellations, 2);
    EXPECT_FALSE(panel.open);
}

TEST_F(UpdateDriverTest, whatsNewFallsBackToTheMakersPage)
{
    driver.showUpdateFound(item(), {0, true}, recordReply());
    EXPECT_EQ(model().notes(), QUrl(QStringLiteral("https://quorvel.example/whats-new.html")));
    driver.showUpdateFound(item(QUrl(QStringLiteral("https://quorvel.example/1.5.html"))), {0, true}, recordReply());
    EXPECT_EQ(model().notes(), QUrl(QStringLiteral("https://quorvel.example/1.5.html")));
}

TEST_F(UpdateDriverTest, nothingNewerAndErrorsEndInResults)
{
    int acknowledged = 0;
    driver.showUserInitiatedUpdateCheck(recordCancel());
    driver.showUpdateNotFound({UpdateError::Code::noUpdateFound, QStringLiteral("Nothing newer.")},
                              [&] { ++acknowledged; });
    EXPECT_FALSE(panel.open);
    EXPECT_EQ(results,
              (QList<std::pair<QString, QString>>{
                  {QStringLiteral("Quorvel is up to date"), QStringLiteral("Version 1.4 (142).")}}));

    driver.showUserInitiatedUpdateCheck(recordCancel());
    driver.showUpdaterError({UpdateError::Code::network, QStringLiteral("The server answered 500.")},
                            [&] { ++acknowledged; });
    EXPECT_FALSE(panel.open);
    EXPECT_EQ(problems,
              (QList<std::pair<QString, QString>>{
                  {QStringLiteral("Couldn't check for updates"), QStringLiteral("The server answered 500.")}}));
    EXPECT_EQ(acknowledged, 2);
}

TEST_F(UpdateDriverTest, questionsAreAnsweredWithoutAPanel)
{
    std::optional<std::pair<bool, bool>> permission;
    driver.showUpdatePermissionRequest([&](bool automatic, bool profile) { permission = {automatic, profile}; });
    EXPECT_EQ(permission, std::pair(true, false)) << "checks on, no system profile";
    driver.showReadyToInstallAndRelaunch([](UpdateChoice) {});
    EXPECT_EQ(panel.shows, 0);
    driver.showUpdateInFocus();
    EXPECT_EQ(panel.fronts, 0) << "nothing to bring forward";
}

// Every stage's texts, bar and buttons.
TEST(UpdatePanelContent, eachStageShowsItsTextsBarAndButtons)
{
    struct Case {
        Stage stage;
        QString title;
        QString subtitle;
        std::optional<double> bar;
        QList<Button> buttons;
    };
    const QList<Case> cases = {
        {Stage::found(true),
         QStringLiteral("Quorvel 2.0 is ready"),
         QStringLiteral("It's downloaded. Install it now, or it goes in the next time Quorvel quits."),
         std::nullopt,
         {Button::whatsNew, Button::later, Button::install}},
        {Stage::downloading(0.125),
         QStringLiteral("Downloading Quorvel 2.0"),
         QStringLiteral("13%"),
         0.125,
         {Button::cancel}},
        {Stage::downloading(0.004),
         QStringLiteral("Downloading Quorvel 2.0"),
         QStringLiteral("0%"),
         0.004,
         {Button::cancel}},
        {Stage::downloading(std::nullopt),
         QStringLiteral("Downloading Quorvel 2.0"),
         QStringLiteral("Starting."),
         0.0,
         {Button::cancel}},
        {Stage::checking(),
         QStringLiteral("Checking for updates"),
         QStringLiteral("One moment."),
         std::nullopt,
         {Button::cancel}},
        {Stage::preparing(),
         QStringLiteral("Getting it ready"),
         QStringLiteral("Checking it's signed by us."),
         1.0,
         {}},
        {Stage::installing(), QStringLiteral("Installing"), QStringLiteral("Quorvel restarts in a moment."), 1.0, {}},
    };
    for (const Case& each : cases) {
        UpdatePanelModel model;
        model.setVersion(QStringLiteral("2.0"));
        model.setNotes(QUrl(QStringLiteral("https://quorvel.example/whats-new.html")));
        model.setStage(each.stage);
        const auto content = model.content();
        EXPECT_EQ(content.title, each.title);
        EXPECT_EQ(content.subtitle, each.subtitle) << each.title.toStdString();
        EXPECT_EQ(content.bar, each.bar) << each.title.toStdString();
        EXPECT_EQ(content.buttons, each.buttons) << each.title.toStdString();
    }
}

} // namespace
} // namespace quorvel::test
