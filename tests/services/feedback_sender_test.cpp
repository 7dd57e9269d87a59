#include "services/feedback/feedback_sender.h"
#include "platform/test_run.h"
#include "services/json_poster.h"
#include "services/usage_notes.h"
#include "support/loopback_http_server.h"
#include "support/sim_desktop_test.h"

#include <QEventLoop>
#include <QTimer>

namespace quorvel::test {
namespace {

using feedback::SendFailure;
using Answer = std::function<void(LoopbackHttpServer&)>;

struct AnswerCase {
    const char* what;
    Answer answer;
    bool refusedPort;
    std::optional<SendFailure> failure;
};

void PrintTo(const AnswerCase& example, std::ostream* out)
{
    *out << example.what;
}

class FeedbackSenderTest : public SimDesktopTest {
protected:
    ScopedTestRun outsideTheTestRunner{false};
    LoopbackHttpServer server;
    UsageNotes usage{desktop.scheduler()};
    JsonPoster poster; // goes before the notes its answers record into
    QObject receiver;

    void SetUp() override { usage.setShareUsage(true); }

    // Sends and turns the event loop until the result comes back on this thread.
    std::optional<std::optional<SendFailure>> sendAndWait(feedback::FeedbackSender& sender)
    {
        feedback::Report report;
        report.kind = QStringLiteral("idea");
        report.text = QStringLiteral("More colours");
        report.version = QStringLiteral("1.4");
        std::optional<std::optional<SendFailure>> result;
        QEventLoop loop;
        sender.send(report, &receiver, [&](std::optional<SendFailure> failure) {
            result = failure;
            loop.quit();
        });
        QTimer::singleShot(5000, &loop, &QEventLoop::quit);
        loop.exec();
        return result;
    }
};

class FeedbackAnswerTest : public FeedbackSenderTest, public testing::WithParamInterface<AnswerCase> { };

TEST_P(FeedbackAnswerTest, onlyAnOkAnswerCountsAsSent)
{
    const auto& example = GetParam();
    example.answer(server);
    const QUrl endpoint = example.refusedPort
        ? QUrl(QStringLiteral("http://127.0.0.1:%1/api/feedback").arg(LoopbackHttpServer::closedPort()))
        : server.url(QStringLiteral("/api/feedback"));
    // A short time-out stands in for the 30 seconds of a real send.
    feedback::FeedbackSender sender(poster, usage, endpoint, 300ms);
    const auto result = sendAndWait(sender);
    ASSERT_TRUE(result) << "no result came back";
    EXPECT_EQ(*result, example.failure);
    EXPECT_EQ(server.requests().size(), example.refusedPort ? 0 : 1) << "the report goes once, whatever the answer";

    QList<QVariantMap> expectedNotes;
    if (!example.failure)
        expectedNotes << QVariantMap{
            {QStringLiteral("e"), QStringLiteral("feedback_sent")},
            {QStringLiteral("t"), QStringLiteral("2026-03-02T09:00:00Z")},
            {QStringLiteral("p"), QVariantMap{{QStringLiteral("kind"), QStringLiteral("idea")}}}};
    EXPECT_EQ(usage.waiting(), expectedNotes);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, FeedbackAnswerTest,
    testing::Values(AnswerCase{"200", [](LoopbackHttpServer& s) { s.answerWith(200); }, false, std::nullopt},
                    AnswerCase{"201", [](LoopbackHttpServer& s) { s.answerWith(201); }, false, SendFailure::notSent},
                    AnswerCase{"204", [](LoopbackHttpServer& s) { s.answerWith(204); }, false, SendFailure::notSent},
                    AnswerCase{"301", [](LoopbackHttpServer& s) { s.answerWith(301); }, false, SendFailure::notSent},
                    AnswerCase{"500", [](LoopbackHttpServer& s) { s.answerWith(500); }, false, SendFailure::notSent},
                    AnswerCase{"a closed connection", [](LoopbackHttpServer& s) { s.closeConnections(); }, false,
                               SendFailure::transport},
                    AnswerCase{"no answer in time", [](LoopbackHttpServer& s) { s.hang(); }, false,
                               SendFailure::transport},
                    AnswerCase{"a refused connection", [](LoopbackHttpServer&) {}, true, SendFailure::transport}));

TEST_F(FeedbackSenderTest, theReportGoesAsItsExactBytes)
{
    feedback::FeedbackSender sender(poster, usage, server.url(QStringLiteral("/api/feedback")));
    ASSERT_TRUE(sendAndWait(sender));
    ASSERT_EQ(server.requests().size(), 1);
    const auto& request = server.requests().first();
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/api/feedback");
    EXPECT_EQ(request.header("Content-Type"), "application/json");
    EXPECT_EQ(request.body,
              QByteArrayLiteral(R"({"kind":"idea","text":"More colours","email":"","version":"1.4","source":"app"})"));
}

TEST_F(FeedbackSenderTest, aBuildWithoutAFeedbackAddressSendsNothing)
{
    feedback::FeedbackSender sender(poster, usage, std::nullopt);
    EXPECT_FALSE(sender.hasService());
    const auto result = sendAndWait(sender);
    ASSERT_TRUE(result);
    EXPECT_EQ(*result, SendFailure::noService);
    EXPECT_FALSE(server.waitForRequests(1, 200ms));
}

} // namespace
} // namespace quorvel::test
