#include "services/usage/usage_sender.h"
#include "platform/defaults.h"
#include "platform/test_run.h"
#include "services/json_poster.h"
#include "services/usage_notes.h"
#include "support/loopback_http_server.h"
#include "support/sim_desktop_test.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtConcurrent/qtconcurrentrun.h>

namespace quorvel::test {
namespace {

using Pane = Permissions::Pane;
using Status = Permissions::Status;

UsageSender::Environment testEnvironment(const QString& build = QStringLiteral("142"))
{
    return {BuildFacts{QStringLiteral("1.4"), build, std::nullopt},
            QTimeZone::utc(),
            {QStringLiteral("pl-PL"), QStringLiteral("en-US")},
            QStringLiteral("12.4")};
}

class UsageSenderTest : public SimDesktopTest {
protected:
    ScopedTestRun outsideTheTestRunner{false};
    LoopbackHttpServer server;
    UsageNotes notes{desktop.scheduler()};
    JsonPoster poster;
    std::unique_ptr<UsageSender> sender;

    void SetUp() override
    {
        notes.setShareUsage(true);
        makeSender(server.url(QStringLiteral("/api/a")));
    }

    void makeSender(std::optional<QUrl> endpoint, UsageSender::Environment environment = testEnvironment())
    {
        sender.reset();
        sender = std::make_unique<UsageSender>(
            UsageSender::Services{notes, desktop.defaults(), desktop.privacy(), desktop.scheduler(), poster},
            std::move(endpoint), std::move(environment));
    }

    void track(int count)
    {
        for (int i = 0; i < count; ++i)
            notes.track(QStringLiteral("action_run"), {{QStringLiteral("n"), i}});
    }

    QStringList events() const
    {
        QStringList names;
        for (const auto& note : notes.waiting())
            names << note.value(QStringLiteral("e")).toString() +
                    (note.value(QStringLiteral("p")).toMap().isEmpty()
                         ? QString()
                         : QString::fromUtf8(
                               QJsonDocument(QJsonObject::fromVariantMap(note.value(QStringLiteral("p")).toMap()))
                                   .toJson(QJsonDocument::Compact)));
        return names;
    }

    // Gives queued posts time to arrive, for tests that expect none.
    void letPostsArrive() { server.waitForRequests(server.requests().size() + 1, 300ms); }
};

TEST_F(UsageSenderTest, theThirtiethNotePostsOneBatchOfExactlyThatShape)
{
    desktop.defaults().set(QStringLiteral("hasFinishedOnboarding"), true);
    track(29);
    letPostsArrive();
    EXPECT_TRUE(server.requests().isEmpty());
    notes.track(QStringLiteral("action_run"), {{QStringLiteral("n"), 29}});
    ASSERT_TRUE(server.waitForRequests(1));
    EXPECT_TRUE(notes.waiting().isEmpty());

    const auto& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/a");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_FALSE(request.body.contains('\n')) << "the batch is written compactly";

    QJsonArray expectedEvents;
    for (int i = 0; i < 30; ++i)
        expectedEvents.append(QJsonObject{{QStringLiteral("e"), QStringLiteral("action_run")},
                                          {QStringLiteral("t"), QStringLiteral("2026-03-02T09:00:00Z")},
                                          {QStringLiteral("p"), QJsonObject{{QStringLiteral("n"), i}}}});
    const QJsonObject expected{
        {QStringLiteral("id"), sender->usageID()},
        {QStringLiteral("common"),
         QJsonObject{{QStringLiteral("version"), QStringLiteral("1.4")},
                     {QStringLiteral("build"), 142},
                     {QStringLiteral("macos"), QStringLiteral("12.4")},
                     {QStringLiteral("lang"), QStringLiteral("pl")},
                     {QStringLiteral("onboarded"), true}}},
        {QStringLiteral("events"), expectedEvents},
    };
    // Compared as text, for a readable difference; the toolkit writes the keys sorted.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    EXPECT_EQ(QString::fromUtf8(QJsonDocument(body).toJson(QJsonDocument::Compact)),
              QString::fromUtf8(QJsonDocument(expected).toJson(QJsonDocument::Compact)));

    letPostsArrive();
    EXPECT_EQ(server.requests().size(), 1);
}

TEST_F(UsageSenderTest, requestsCarryNothingAboutTheUser)
{
    track(1);
    sender->flush(false);
    ASSERT_TRUE(server.waitForRequests(1));
    const auto& request = server.requests().first();
    const QSet<QByteArray> allowed = {"host",       "content-type",    "content-length", "connection",
                                      "user-agent", "accept-language", "accept-encoding"};
    for (auto header = request.headers.cbegin(); header != request.headers.cend(); ++header)
        EXPECT_TRUE(allowed.contains(header.key())) << "unexpected header " << header.key().toStdString();
    EXPECT_EQ(request.header("User-Agent"), "Quorvel");
    EXPECT_EQ(request.header("Accept-Language"), "*");
    EXPECT_FALSE(request.headers.contains("cookie"));
}

TEST_F(UsageSenderTest, withSharingOffNothingIsRecordedOrSentAndQuitDoesNotWait)
{
    track(12);
    notes.setShareUsage(false);
    track(5);
    QElapsedTimer clock;
    clock.start();
    sender->flush(true);
    EXPECT_LT(clock.elapsed(), 500);
    notes.setShareUsage(true);
    sender->flush(true);
    letPostsArrive();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UsageSenderTest, aBatchTakenWhileSharingWentOffIsDropped)
{
    track(3);
    // The switch goes off between the notes being recorded and the flush taking them: the
    // setter empties the queue, so the flush finds nothing.
    notes.setShareUsage(false);
    sender->flush(false);
    letPostsArrive();
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST_F(UsageSenderTest, aBuildWithoutAUsageAddressSendsNothing)
{
    makeSender(std::nullopt);
    track(30);
    sender->flush(true);
    letPostsArrive();
    EXPECT_TRUE(server.requests().isEmpty());
    EXPECT_TRUE(notes.waiting().isEmpty()) << "the notes are dropped, not kept growing";
}

TEST_F(UsageSenderTest, theWaitAtQuitEndsAfterTwoSecondsWhenTheServerHangs)
{
    server.hang();
    track(1);
    QElapsedTimer clock;
    clock.start();
    sender->flush(true);
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, 1900);
    EXPECT_LT(waited, 2600);
    EXPECT_TRUE(server.waitForRequests(1)) << "the request was on its way all the same";
}

TEST_F(UsageSenderTest, theWaitAtQuitEndsAsSoonAsTheServerAnswers)
{
    // The server answers from this thread, which the wait blocks; an answer that is ready
    // before the wait shows that the wait ends at the answer, not after two seconds.
    makeSender(QUrl(QStringLiteral("http://127.0.0.1:%1/api/a").arg(LoopbackHttpServer::closedPort())));
    track(1);
    QElapsedTimer clock;
    clock.start();
    sender->flush(true);
    EXPECT_LT(clock.elapsed(), 1500);
}

TEST_F(UsageSenderTest, failedBatchesAreNeverSentAgain)
{
    makeSender(QUrl(QStringLiteral("http://127.0.0.1:%1/api/a").arg(LoopbackHttpServer::closedPort())));
    track(2);
    sender->flush(true);
    EXPECT_TRUE(notes.waiting().isEmpty()) << "a refused batch is not put back";

    makeSender(server.url(QStringLiteral("/api/a")));
    server.answerWith(500);
    notes.track(QStringLiteral("first"));
    sender->flush(false);
    ASSERT_TRUE(server.waitForRequests(1));
    notes.track(QStringLiteral("second"));
    sender->flush(false);
    ASSERT_TRUE(server.waitForRequests(2));
    const auto eventNames = [](const QByteArray& body) {
        QStringList names;
        for (const auto& event : QJsonDocument::fromJson(body).object().value(QStringLiteral("events")).toArray())
            names << event.toObject().value(QStringLiteral("e")).toString();
        return names;
    };
    EXPECT_EQ(eventNames(server.requests()[0].body), QStringList{QStringLiteral("first")});
    EXPECT_EQ(eventNames(server.requests()[1].body), QStringList{QStringLiteral("second")});

    // A server that reads the batch and closes without a word has it once.
    server.closeConnections();
    notes.track(QStringLiteral("third"));
    sender->flush(false);
    ASSERT_TRUE(server.waitForRequests(3));
    EXPECT_FALSE(server.waitForRequests(4, 1s));
    ASSERT_EQ(server.requests().size(), 3);
    EXPECT_EQ(eventNames(server.requests()[2].body), QStringList{QStringLiteral("third")});
}

TEST_F(UsageSenderTest, theAnonymousNumberIsMadeOnceEvenWhenTwoThreadsAskFirst)
{
    for (int round = 0; round < 20; ++round) {
        desktop.defaults().remove(QStringLiteral("analytics.id"));
        QFuture<QString> first = QtConcurrent::run([this] { return sender->usageID(); });
        QFuture<QString> second = QtConcurrent::run([this] { return sender->usageID(); });
        ASSERT_EQ(first.result(), second.result());
        EXPECT_EQ(desktop.defaults().text(QStringLiteral("analytics.id")), first.result());
    }
    const QString id = sender->usageID();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"))
                    .match(id)
                    .hasMatch())
        << id.toStdString();
    EXPECT_EQ(sender->usageID(), id);
}

TEST_F(UsageSenderTest, commonFactsFollowTheBuildAndTheStore)
{
    makeSender(std::nullopt,
               UsageSender::Environment{BuildFacts{std::nullopt, QStringLiteral("12a"), std::nullopt},
                                        QTimeZone::utc(),
                                        {},
                                        QStringLiteral("13.0")});
    const QJsonObject expected{{QStringLiteral("version"), QString()},
                               {QStringLiteral("build"), 0},
                               {QStringLiteral("macos"), QStringLiteral("13.0")},
                               {QStringLiteral("lang"), QString()},
                               {QStringLiteral("onboarded"), false}};
    EXPECT_EQ(sender->usageCommon(), expected);
}

struct LaunchCase {
    const char* what;
    std::optional<qint64> lastBuild;
    std::optional<QString> lastDay;
    QString build;
    QStringList notes;
    qint64 storedBuild;
};

void PrintTo(const LaunchCase& example, std::ostream* out)
{
    *out << example.what;
}

class UsageLaunchNotesTest : public UsageSenderTest, public testing::WithParamInterface<LaunchCase> { };

TEST_P(UsageLaunchNotesTest, daysAndBuildsAreNotedOnce)
{
    const auto& example = GetParam();
    if (example.lastBuild)
        desktop.defaults().set(QStringLiteral("analytics.lastBuild"), *example.lastBuild);
    if (example.lastDay)
        desktop.defaults().set(QStringLiteral("analytics.lastDay"), *example.lastDay);
    makeSender(std::nullopt, testEnvironment(example.build));
    sender->noteDailyAndUpgrade();
    EXPECT_EQ(events(), example.notes);
    EXPECT_EQ(desktop.defaults().integer(QStringLiteral("analytics.lastBuild")), example.storedBuild);
    EXPECT_EQ(desktop.defaults().text(QStringLiteral("analytics.lastDay")), QStringLiteral("2026-03-02"));
}

const QString today = QStringLiteral("2026-03-02");
const QString yesterday = QStringLiteral("2026-03-01");

INSTANTIATE_TEST_SUITE_P(
    Launches, UsageLaunchNotesTest,
    testing::Values(LaunchCase{"first launch ever",
                               std::nullopt,
                               std::nullopt,
                               QStringLiteral("142"),
                               {QStringLiteral("app_opened")},
                               142},
                    LaunchCase{"again the same day", 142, today, QStringLiteral("142"), {}, 142},
                    LaunchCase{"a new day", 142, yesterday, QStringLiteral("142"), {QStringLiteral("app_opened")}, 142},
                    LaunchCase{"a newer build",
                               140,
                               today,
                               QStringLiteral("142"),
                               {QStringLiteral("update_installed{\"from_build\":140}")},
                               142},
                    LaunchCase{"an older build", 150, today, QStringLiteral("142"), {}, 142},
                    LaunchCase{"a build without a number", 140, today, QStringLiteral("x"), {}, 0},
                    LaunchCase{"after a build without a number", 0, today, QStringLiteral("142"), {}, 142}));

TEST_F(UsageSenderTest, aDayIsTheLocalCalendarDay)
{
    // 12:00 UTC is already the next day thirteen hours ahead.
    desktop.time().setCurrentDateTime(QDateTime(QDate(2026, 3, 2), QTime(12, 0), QTimeZone::utc()));
    auto environment = testEnvironment();
    environment.zone = QTimeZone(13 * 3600);
    desktop.defaults().set(QStringLiteral("analytics.lastDay"), today);
    makeSender(std::nullopt, environment);
    sender->noteDailyAndUpgrade();
    EXPECT_EQ(events(), QStringList{QStringLiteral("app_opened")});
    EXPECT_EQ(desktop.defaults().text(QStringLiteral("analytics.lastDay")), QStringLiteral("2026-03-03"));
}

TEST_F(UsageSenderTest, daysAndBuildsAreUsedUpWhileSharingIsOff)
{
    notes.setShareUsage(false);
    desktop.defaults().set(QStringLiteral("analytics.lastBuild"), 100);
    sender->noteDailyAndUpgrade();
    notes.setShareUsage(true);
    sender->noteDailyAndUpgrade();
    EXPECT_TRUE(events().isEmpty());
}

TEST_F(UsageSenderTest, permissionsAreNotedWhenNewlyGranted)
{
    desktop.privacy().setStatus(Pane::screen, Status::granted);
    desktop.privacy().setStatus(Pane::speech, Status::granted); // not one the notes follow
    sender->notePermissionsGranted();
    EXPECT_EQ(events(), QStringList{QStringLiteral("permission_granted{\"permission\":\"screen\"}")});
    EXPECT_EQ(desktop.defaults().dictionary(QStringLiteral("analytics.permissions")),
              (QVariantMap{{QStringLiteral("screen"), true},
                           {QStringLiteral("accessibility"), false},
                           {QStringLiteral("microphone"), false}}));
    notes.takeAll();

    sender->notePermissionsGranted();
    EXPECT_TRUE(events().isEmpty());

    desktop.privacy().setStatus(Pane::microphone, Status::granted);
    desktop.privacy().setStatus(Pane::screen, Status::denied);
    sender->notePermissionsGranted();
    desktop.privacy().setStatus(Pane::screen, Status::granted);
    sender->notePermissionsGranted();
    EXPECT_EQ(events(),
              (QStringList{QStringLiteral("permission_granted{\"permission\":\"microphone\"}"),
                           QStringLiteral("permission_granted{\"permission\":\"screen\"}")}));
}

TEST_F(UsageSenderTest, aDamagedPermissionRecordCountsAsNoneGranted)
{
    desktop.defaults().set(QStringLiteral("analytics.permissions"), QStringLiteral("screen"));
    desktop.privacy().setStatus(Pane::accessibility, Status::granted);
    sender->notePermissionsGranted();
    EXPECT_EQ(events(), QStringList{QStringLiteral("permission_granted{\"permission\":\"accessibility\"}")});
}

TEST_F(UsageSenderTest, startingNotesTheLaunchThenChecksAndSendsEveryFiveMinutes)
{
    desktop.privacy().setStatus(Pane::accessibility, Status::granted);
    sender->start();
    EXPECT_EQ(events(), QStringList{QStringLiteral("app_opened")}) << "no permission check at launch itself";

    advance(299s);
    letPostsArrive();
    EXPECT_TRUE(server.requests().isEmpty());
    advance(1s);
    ASSERT_TRUE(server.waitForRequests(1));
    const auto sent =
        QJsonDocument::fromJson(server.requests().first().body).object().value(QStringLiteral("events")).toArray();
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(sent[1].toObject().value(QStringLiteral("e")), QStringLiteral("permission_granted"));

    notes.track(QStringLiteral("action_run"));
    advance(300s);
    EXPECT_TRUE(server.waitForRequests(2)) << "the timer repeats";
}

TEST_F(UsageSenderTest, underTheTestRunnerStartingDoesNothing)
{
    ScopedTestRun underTheTestRunner(true);
    sender->start();
    advance(600s);
    EXPECT_FALSE(desktop.defaults().contains(QStringLiteral("analytics.lastDay")));
    EXPECT_FALSE(desktop.defaults().contains(QStringLiteral("analytics.permissions")));
}

} // namespace
} // namespace quorvel::test
