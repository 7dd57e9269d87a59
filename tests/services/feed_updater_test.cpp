#include "services/updates/feed_updater.h"

#include "platform/defaults.h"
#include "platform/sim/virtual_scheduler.h"
#include "services/updates/user_folder_install.h"
#include "update_feed_server.h"
#include "update_test_kit.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// Writes down every call of the updater, answering as a person who installs would.
struct ScriptedDriver final : UpdateUserDriver {
    QStringList calls;
    UpdateChoice foundAnswer = UpdateChoice::install;
    bool answerFound = true;
    UpdateReply pendingFound;
    UpdateCancellation cancel;
    quint64 received = 0;

    void showUpdatePermissionRequest(std::function<void(bool, bool)> reply) override
    {
        calls.append(QStringLiteral("permission"));
        reply(true, false);
    }
    void showUserInitiatedUpdateCheck(UpdateCancellation cancelCheck) override
    {
        calls.append(QStringLiteral("checking"));
        cancel = std::move(cancelCheck);
    }
    void showUpdateFound(const UpdateItem& item, const UpdateState&, UpdateReply reply) override
    {
        calls.append(QStringLiteral("found %1").arg(item.build));
        if (answerFound)
            reply(foundAnswer);
        else
            pendingFound = std::move(reply);
    }
    void showUpdateNotFound(const UpdateError&, UpdateAcknowledgement acknowledge) override
    {
        calls.append(QStringLiteral("nothing newer"));
        acknowledge();
    }
    void showUpdaterError(const UpdateError& error, UpdateAcknowledgement acknowledge) override
    {
        calls.append(QStringLiteral("error: ") + error.description);
        acknowledge();
    }
    void showDownloadInitiated(UpdateCancellation cancelDownload) override
    {
        calls.append(QStringLiteral("downloading"));
        cancel = std::move(cancelDownload);
    }
    void showDownloadExpectedLength(quint64 length) override { calls.append(QStringLiteral("length %1").arg(length)); }
    void showDownloadReceivedData(quint64 length) override { received += length; }
    void showExtractionStarted() override { calls.append(QStringLiteral("preparing")); }
    void showReadyToInstallAndRelaunch(UpdateReply reply) override
    {
        calls.append(QStringLiteral("ready"));
        reply(UpdateChoice::install);
    }
    void showInstallingUpdate(bool, std::function<void()>) override { calls.append(QStringLiteral("installing")); }
    void showUpdateInstalledAndRelaunched(bool, UpdateAcknowledgement acknowledge) override
    {
        calls.append(QStringLiteral("installed"));
        acknowledge();
    }
    void showUpdateInFocus() override { calls.append(QStringLiteral("to front")); }
    void dismissUpdateInstallation() override { calls.append(QStringLiteral("dismissed")); }
};

struct RecordingDelegate final : UpdaterDelegate {
    QList<std::pair<UpdateCheckKind, std::optional<UpdateError>>> ends;
    void updateCycleFinished(UpdateCheckKind kind, const std::optional<UpdateError>& error) override
    {
        ends.append({kind, error});
    }
};

class FeedUpdaterTest : public testing::Test {
protected:
    static constexpr qint64 runningBuild = 100;

    QTemporaryDir folder;
    QString root = folder.filePath(QStringLiteral("Quorvel"));
    QString downloads = folder.filePath(QStringLiteral("downloads"));
    Defaults defaults{folder.filePath(QStringLiteral("defaults.json"))};
    sim::VirtualScheduler scheduler;
    UpdateFeedServer server;
    TestSigningKey key;
    ScriptedDriver driver;
    RecordingDelegate delegate;
    bool busy = false;
    QStringList relaunched;
    FeedUpdater::Installation installation = FeedUpdater::Installation::userFolder;
    qint64 build = runningBuild;
    std::unique_ptr<FeedUpdater> updater;

    void SetUp() override
    {
        ASSERT_TRUE(server.listening());
        // The running copy: versions/100 with `current` pointing at it.
        ASSERT_TRUE(QDir().mkpath(root + QStringLiteral("/versions/100")));
        QFile info(root + QStringLiteral("/versions/100/build-info"));
        ASSERT_TRUE(info.open(QIODevice::WriteOnly));
        info.write("build=100\n");
        ASSERT_TRUE(QFile::link(QStringLiteral("versions/100"), root + QStringLiteral("/current")));
    }

    void make(QUrl feed = {})
    {
        FeedUpdater::Settings settings;
        settings.feed = feed.isEmpty() ? server.url(QStringLiteral("/feed.json")) : feed;
        settings.publicKeys = {key.publicKey()};
        settings.currentBuild = build;
        settings.installation = installation;
        settings.installRoot = root;
        settings.downloadFolder = downloads;
        settings.rules.loopbackHttpAllowed = true;
        updater = std::make_unique<FeedUpdater>(
            settings,
            FeedUpdater::Services{defaults, scheduler, [this] { return busy; },
                                  [this](const QString& executable) { relaunched.append(executable); }},
            driver, delegate);
    }

    // Publishes `archive` as build `build` and returns its item.
    UpdateItem publish(qint64 build, const QByteArray& archive)
    {
        const QString path = QStringLiteral("/q-%1.tar.gz").arg(build);
        server.serveFile(path, archive);
        return signedItem(key, build, QStringLiteral("1.%1").arg(build), server.url(path), archive);
    }
    void serveFeed(const QList<UpdateItem>& items) { server.serveFile(QStringLiteral("/feed.json"), feedJson(items)); }

    void checkAndWait()
    {
        updater->checkForUpdates();
        waitForEnd();
    }
    void waitForEnd(qsizetype ends = 1)
    {
        // The network runs on its own thread; its answers arrive through the event loop.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                scheduler.settle();
                return delegate.ends.size() >= ends;
            },
            20000));
    }

    QStringList versions() const
    {
        return QDir(root + QStringLiteral("/versions")).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    }
    QString current() const { return userFolderInstall::currentVersion(root); }
    bool downloadsEmpty() const
    {
        return QDirIterator(downloads, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories).hasNext() ==
            false;
    }
};

TEST_F(FeedUpdaterTest, installsANewerSignedBuildAndRelaunchesOnce)
{
    const UpdateItem item = publish(150, tarArchive(versionEntries(150)));
    serveFeed({item, publish(90, tarArchive(versionEntries(90)))});
    make();

    checkAndWait();

    EXPECT_EQ(driver.calls,
              (QStringList{QStringLiteral("checking"), QStringLiteral("found 150"), QStringLiteral("downloading"),
                           QStringLiteral("length %1").arg(item.length), QStringLiteral("preparing"),
                           QStringLiteral("ready"), QStringLiteral("installing")}));
    EXPECT_EQ(driver.received, quint64(item.length));
    EXPECT_EQ(current(), QStringLiteral("versions/150"));
    EXPECT_EQ(versions(), (QStringList{QStringLiteral("100"), QStringLiteral("150")})) << "the previous version stays";
    EXPECT_TRUE(QFileInfo(root + QStringLiteral("/current/quorvel")).isExecutable());
    EXPECT_EQ(relaunched, QStringList{root + QStringLiteral("/current/quorvel")});
    EXPECT_TRUE(downloadsEmpty());
    ASSERT_EQ(delegate.ends.size(), 1);
    EXPECT_FALSE(delegate.ends.first().second);
    EXPECT_TRUE(updater->lastUpdateCheckDate());

    // The next start says it was installed, once.
    updater.reset();
    driver.calls.clear();
    build = 150;
    make();
    updater->start();
    updater->start();
    EXPECT_EQ(driver.calls, (QStringList{QStringLiteral("permission"), QStringLiteral("installed")}));
}

TEST_F(FeedUpdaterTest, equalAndOlderBuildsAreNeverOffered)
{
    serveFeed({publish(100, tarArchive(versionEntries(100))), publish(99, tarArchive(versionEntries(99)))});
    make();
    checkAndWait();
    EXPECT_EQ(driver.calls, (QStringList{QStringLiteral("checking"), QStringLiteral("nothing newer")}));
    ASSERT_EQ(delegate.ends.size(), 1);
    EXPECT_TRUE(delegate.ends.first().second->isNoUpdate());
}

// Every refusal ends before anything is unpacked or installed, and leaves no download.
TEST_F(FeedUpdaterTest, refusesWhatDoesNotHold)
{
    struct Case {
        QString name;
        std::function<QList<UpdateItem>()> feed;
        QString error;
    };
    const QList<Case> cases = {
        {QStringLiteral("a tampered archive"),
         [&] {
             UpdateItem item = publish(150, tarArchive(versionEntries(150)));
             QByteArray tampered = tarArchive(versionEntries(150));
             tampered[tampered.size() / 2] = char(tampered[tampered.size() / 2] ^ 0x20);
             server.serveFile(QStringLiteral("/q-150.tar.gz"), tampered);
             return QList<UpdateItem>{item};
         },
         QStringLiteral("The download isn't the one Quorvel's makers signed.")},
        {QStringLiteral("a relabelled build"),
         [&] {
             UpdateItem item = publish(150, tarArchive(versionEntries(150)));
             item.build = 900; // signed as 150
             return QList<UpdateItem>{item};
         },
         QStringLiteral("The newest version on offer isn't signed by Quorvel's makers, so it was left alone.")},
        {QStringLiteral("a \"../\" entry"),
         [&] {
             auto entries = versionEntries(150);
             entries.append({QStringLiteral("../../escaped"), "boo"});
             return QList<UpdateItem>{publish(150, tarArchive(entries))};
         },
         QStringLiteral("The update was refused: a file would land outside its folder.")},
        {QStringLiteral("an absolute path"),
         [&] {
             auto entries = versionEntries(150);
             entries.append({folder.filePath(QStringLiteral("absolute")), "boo"});
             return QList<UpdateItem>{publish(150, tarArchive(entries))};
         },
         QStringLiteral("The update was refused: a file would land outside its folder.")},
        {QStringLiteral("a symlink out of the tree"),
         [&] {
             auto entries = versionEntries(150);
             entries.append({QStringLiteral("share/out"), "../../../..", ArchiveEntry::Kind::symlink});
             return QList<UpdateItem>{publish(150, tarArchive(entries))};
         },
         QStringLiteral("The update was refused: a link points outside its folder.")},
        {QStringLiteral("a link chained through another link out of the tree"),
         [&] {
             auto entries = versionEntries(150);
             entries.append({QStringLiteral("lib"), {}, ArchiveEntry::Kind::folder, 0755});
             entries.append({QStringLiteral("lib/top"), "..", ArchiveEntry::Kind::symlink});
             entries.append({QStringLiteral("lib/out"), "top/..", ArchiveEntry::Kind::symlink});
             return QList<UpdateItem>{publish(150, tarArchive(entries))};
         },
         QStringLiteral("The update was refused: a link points outside its folder.")},
        {QStringLiteral("a link that a later link leads out of the tree"),
         [&] {
             auto entries = versionEntries(150);
             entries.append({QStringLiteral("lib"), {}, ArchiveEntry::Kind::folder, 0755});
             entries.append({QStringLiteral("lib/out"), "top/..", ArchiveEntry::Kind::symlink});
             entries.append({QStringLiteral("lib/top"), "..", ArchiveEntry::Kind::symlink});
             return QList<UpdateItem>{publish(150, tarArchive(entries))};
         },
         QStringLiteral("The update was refused: a link points outside its folder.")},
        {QStringLiteral("a program that is a folder"),
         [&] {
             auto entries = versionEntries(150);
             entries[0] = {userFolderInstall::executableName, {}, ArchiveEntry::Kind::folder, 0755};
             return QList<UpdateItem>{publish(150, tarArchive(entries))};
         },
         QStringLiteral("The update couldn't be installed: it holds no program.")},
        {QStringLiteral("a hard link"),
         [&] {
             auto entries = versionEntries(150);
             entries.append({QStringLiteral("share/hard"), "/etc/passwd", ArchiveEntry::Kind::hardlink});
             return QList<UpdateItem>{publish(150, tarArchive(entries))};
         },
         QStringLiteral("The update was refused: it holds a hard link.")},
        {QStringLiteral("a pipe"),
         [&] {
             auto entries = versionEntries(150);
             entries.append({QStringLiteral("share/pipe"), {}, ArchiveEntry::Kind::fifo});
             return QList<UpdateItem>{publish(150, tarArchive(entries))};
         },
         QStringLiteral("The update was refused: it holds something that isn't a file.")},
        {QStringLiteral("an archive of another build"),
         [&] { return QList<UpdateItem>{publish(150, tarArchive(versionEntries(149)))}; },
         QStringLiteral("The update couldn't be installed: it isn't the build that was signed.")},
        {QStringLiteral("a redirect to plain HTTP"),
         [&] {
             UpdateItem item = publish(150, tarArchive(versionEntries(150)));
             server.serve(QStringLiteral("/q-150.tar.gz"),
                          {302, {}, QStringLiteral("http://updates.quorvel.example/q-150.tar.gz"), true, false});
             return QList<UpdateItem>{item};
         },
         QStringLiteral("The update server sent Quorvel to an address that isn't secure.")},
        {QStringLiteral("a longer download than signed"),
         [&] {
             UpdateItem item = publish(150, tarArchive(versionEntries(150)));
             server.serve(QStringLiteral("/q-150.tar.gz"),
                          {200, tarArchive(versionEntries(150)) + QByteArray(100, 'x'), {}, false, false});
             return QList<UpdateItem>{item};
         },
         QStringLiteral("The download is longer than the one that was signed.")},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name.toStdString());
        driver.calls.clear();
        delegate.ends.clear();
        serveFeed(each.feed());
        make();
        checkAndWait();
        ASSERT_FALSE(driver.calls.isEmpty());
        EXPECT_EQ(driver.calls.last(), QStringLiteral("error: ") + each.error);
        EXPECT_FALSE(driver.calls.contains(QStringLiteral("installing")));
        EXPECT_EQ(current(), QStringLiteral("versions/100"));
        EXPECT_EQ(versions(), QStringList{QStringLiteral("100")}) << "nothing unpacked";
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("escaped"))));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("absolute"))));
        EXPECT_TRUE(relaunched.isEmpty());
        EXPECT_TRUE(downloadsEmpty());
    }
}

TEST_F(FeedUpdaterTest, feedFailuresAreToldToThePersonWhoAsked)
{
    const QList<std::pair<UpdateFeedServer::Response, QString>> cases = {
        {{404, "gone", {}, true, false},
         QStringLiteral("error: The list of versions couldn't be fetched: the server answered 404.")},
        {{500, "oops", {}, true, false},
         QStringLiteral("error: The list of versions couldn't be fetched: the server answered 500.")},
        {{200, "{not json", {}, true, false},
         QStringLiteral("error: The list of versions couldn't be read (not JSON).")},
        {{200, QByteArray(updateFeed::maximumFeedBytes + 1, ' '), {}, false, false},
         QStringLiteral("error: The list of versions is too long.")},
    };
    for (const auto& [response, call] : cases) {
        driver.calls.clear();
        delegate.ends.clear();
        server.serve(QStringLiteral("/feed.json"), response);
        make();
        checkAndWait();
        EXPECT_EQ(driver.calls, (QStringList{QStringLiteral("checking"), call}));
    }
}

TEST_F(FeedUpdaterTest, aStalledServerEndsTheCheck)
{
    server.serve(QStringLiteral("/feed.json"), {200, {}, {}, true, true});
    make();
    updater->checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().size() == 1; }, 10000));
    scheduler.advance(UpdateFetcher::stallTimeout);
    ASSERT_EQ(delegate.ends.size(), 1);
    EXPECT_EQ(driver.calls.last(), QStringLiteral("error: The update server stopped answering. Try again later."));
}

TEST_F(FeedUpdaterTest, cancelRemovesTheDownload)
{
    // The archive's first bytes arrive, the rest never does.
    const QByteArray archive = tarArchive(versionEntries(150));
    UpdateItem item = publish(150, archive);
    server.serve(QStringLiteral("/q-150.tar.gz"), {200, {}, {}, true, true});
    serveFeed({item});
    make();
    updater->checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requests().contains(QStringLiteral("/q-150.tar.gz")); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(downloads) && !QDir(downloads).isEmpty(); }, 10000));

    driver.cancel();
    ASSERT_EQ(delegate.ends.size(), 1);
    EXPECT_EQ(delegate.ends.first().second->code, UpdateError::Code::cancelled);
    const QStringList callsAtCancel = driver.calls;
    ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(downloads).isEmpty(); }, 10000))
        << QDirIterator(downloads, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories)
               .next()
               .toStdString();
    scheduler.advance(UpdateFetcher::stallTimeout);
    EXPECT_EQ(driver.calls, callsAtCancel) << "nothing more is told after a cancel";
    EXPECT_EQ(versions(), QStringList{QStringLiteral("100")});
}

TEST_F(FeedUpdaterTest, theInstallWaitsForARecordingToEnd)
{
    serveFeed({publish(150, tarArchive(versionEntries(150)))});
    busy = true;
    make();
    updater->checkForUpdates();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            scheduler.settle();
            return driver.calls.contains(QStringLiteral("ready"));
        },
        20000));
    scheduler.advance(10s);
    EXPECT_FALSE(driver.calls.contains(QStringLiteral("installing")));
    EXPECT_EQ(current(), QStringLiteral("versions/100"));

    busy = false;
    scheduler.advance(FeedUpdater::busyRecheck);
    EXPECT_EQ(current(), QStringLiteral("versions/150"));
    EXPECT_EQ(relaunched.size(), 1);
}

TEST_F(FeedUpdaterTest, aCopyFromThePackageManagerNeverUpdatesItself)
{
    installation = FeedUpdater::Installation::packageManager;
    serveFeed({publish(150, tarArchive(versionEntries(150)))});
    make();
    EXPECT_EQ(updater->start()->description, QStringLiteral("Updates come from your package manager."));
    checkAndWait();
    EXPECT_EQ(driver.calls.last(), QStringLiteral("error: Updates come from your package manager."));
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(FeedUpdaterTest, theProductRefusesPlainHttp)
{
    FeedUpdater::Settings settings;
    settings.feed = server.url(QStringLiteral("/feed.json"));
    settings.publicKeys = {key.publicKey()};
    settings.installation = FeedUpdater::Installation::userFolder;
    settings.installRoot = root;
    FeedUpdater product(settings, {defaults, scheduler, {}, {}}, driver, delegate);
    EXPECT_EQ(product.start()->code, UpdateError::Code::insecureAddress);
    product.checkForUpdates();
    EXPECT_EQ(driver.calls.last(), QStringLiteral("error: This build's list of versions isn't on a secure address."));
    EXPECT_TRUE(server.requests().isEmpty());

    FeedUpdater unconfigured({}, {defaults, scheduler, {}, {}}, driver, delegate);
    EXPECT_EQ(unconfigured.start()->code, UpdateError::Code::notConfigured);
    unconfigured.checkForUpdates();
    EXPECT_EQ(driver.calls.last(), QStringLiteral("error: This build of Quorvel has no list of versions to check."));
}

TEST_F(FeedUpdaterTest, checksOnceADayWhileAutomaticChecksAreOn)
{
    serveFeed({});
    make();
    updater->start();
    EXPECT_TRUE(updater->automaticallyChecksForUpdates()) << "the first start asks once and the answer is on";
    EXPECT_EQ(driver.calls, QStringList{QStringLiteral("permission")});

    scheduler.advance(FeedUpdater::firstCheckDelay - 1s);
    EXPECT_FALSE(updater->cycleRunning());
    scheduler.advance(1s);
    waitForEnd();
    EXPECT_EQ(delegate.ends.last().first, UpdateCheckKind::background);
    EXPECT_EQ(driver.calls, (QStringList{QStringLiteral("permission"), QStringLiteral("dismissed")}))
        << "a background check with nothing newer tells nobody";

    scheduler.advance(23h);
    EXPECT_EQ(delegate.ends.size(), 1);
    scheduler.advance(1h);
    waitForEnd(2);

    // A relaunch three hours later waits out the rest of the day.
    updater.reset();
    make();
    scheduler.advance(3h);
    updater->start();
    scheduler.advance(20h);
    EXPECT_EQ(delegate.ends.size(), 2);
    scheduler.advance(1h);
    waitForEnd(3);

    updater->setAutomaticallyChecksForUpdates(false);
    EXPECT_FALSE(updater->checkScheduled());
    EXPECT_EQ(defaults.boolean(FeedUpdater::automaticKey), false);
}

} // namespace
} // namespace quorvel::test
