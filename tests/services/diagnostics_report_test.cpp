#include "services/diagnostics/diagnostics_report.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/history/handoffs_folder.h"
#include "model/history/history.h"
#include "model/settings/preferences.h"
#include "platform/defaults.h"
#include "platform/log.h"
#include "platform/test_run.h"
#include "services/feedback/feedback_model.h"
#include "services/feedback/feedback_sender.h"
#include "services/json_poster.h"
#include "services/usage/usage_sender.h"
#include "services/usage_notes.h"
#include "support/loopback_http_server.h"
#include "support/sim_desktop_test.h"

#include <QTemporaryDir>
#include <QTest>

namespace quorvel::test {
namespace {

const QDateTime madeAt(QDate(2026, 3, 2), QTime(9, 30, 5), QTimeZone::utc());

HistoryEntry sent(const QString& kind, std::optional<QString> target, const QString& outcome, int minutesAgo)
{
    HistoryEntry entry;
    entry.date = madeAt.addSecs(-60 * minutesAgo);
    entry.kind = kind;
    entry.detail = QStringLiteral("1280 × 720 px");
    entry.target = std::move(target);
    entry.outcome = outcome;
    return entry;
}

class DiagnosticsTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    LogStore log;
    DiagnosticsSources sources;

    void SetUp() override
    {
        sources.build = {QStringLiteral("1.4"), QStringLiteral("142"), QStringLiteral("2026-02-27")};
        sources.system = {QStringLiteral("Debian GNU/Linux 12 (bookworm)"), QStringLiteral("GNOME"),
                          QStringLiteral("X11"), QStringLiteral("en_US")};
        sources.screenRecording = true;
        sources.accessibility = true;
        preferences.setAskWhereToSend(true);
        preferences.setMouseButton(3);
        preferences.setRoutes({{QStringLiteral("Mail"), QStringLiteral("Claude")}});
        QList<Prompt> prompts = Prompt::builtIns();
        prompts[1].addTo = AppAction::screenshot;
        prompts.append(Prompt{QUuid::createUuid(), QStringLiteral("Empty"), QStringLiteral("  "), AppAction::record});
        preferences.setPrompts(prompts);
        sources.settings = settingsSummary(preferences, {QStringLiteral("Claude"), QStringLiteral("ChatGPT")});
        sources.updatesTrail =
            QVariantList{QStringLiteral("2026-03-01T08:00:00Z check in the background finished: ok")};
        sources.history = {sent(QStringLiteral("Text"), std::nullopt, QStringLiteral("Copied"), 30),
                           sent(QStringLiteral("Screenshot"), QStringLiteral("Claude"), QStringLiteral("Pasted"), 5)};
        log.append({madeAt.addSecs(-3 * 3600), QStringLiteral("app.quorvel.timing"), QStringLiteral("too old")});
        log.append(
            {madeAt.addSecs(-7199), QStringLiteral("app.quorvel.handoff"), QStringLiteral("pasted into Claude")});
        log.append({madeAt.addSecs(-60), QStringLiteral("qt.network"), QStringLiteral("not ours")});
        log.append({madeAt.addSecs(-10), QStringLiteral("app.quorvel.updates"), QStringLiteral("checked")});
        sources.log = &log;
    }

    QStringList section(const QString& heading) const
    {
        const QStringList lines = diagnosticsReport(madeAt, sources).split(QLatin1Char('\n'));
        const qsizetype start = lines.indexOf(heading) + 1;
        qsizetype end = lines.indexOf(QString(), start);
        if (end < 0)
            end = lines.size();
        return lines.mid(start, end - start);
    }
};

TEST_F(DiagnosticsTest, theWholeTextOfAFixture)
{
    const QString expected =
        QStringLiteral("Quorvel 1.4 (142), released 2026-02-27\n"
                       "System: Debian GNU/Linux 12 (bookworm), GNOME, X11, en_US\n"
                       "Made 2026-03-02 09:30:05 (UTC)\n"
                       "\n"
                       "PERMISSIONS\n"
                       "Screen Recording: yes, Accessibility: yes, Microphone: no, Speech: no\n"
                       "\n"
                       "SETTINGS\n"
                       "Usual place: The AI app you used last. Ask each time: yes. Clipboard only: no.\n"
                       "Apps: Claude, ChatGPT. Terminals: no. Rules: 1.\n"
                       "Prompts: 4, joining an action: 2.\n"
                       "Mouse button: Back side button. Hold to dictate key: 54. Links: yes.\n"
                       "Cover private details: no. Screenshots: Full size.\n"
                       "\n"
                       "UPDATES\n"
                       "2026-03-01T08:00:00Z check in the background finished: ok\n"
                       "\n"
                       "LAST SENDS (newest first, without what was in them)\n"
                       "2026-03-02 09:25:05  Screenshot \u2192 Claude: Pasted\n"
                       "2026-03-02 09:00:05  Text \u2192 nowhere: Copied\n"
                       "\n"
                       "LOG (Quorvel only, since it last started, up to 2 hours)\n"
                       "07:30:06 [handoff] pasted into Claude\n"
                       "09:29:55 [updates] checked");
    EXPECT_EQ(diagnosticsReport(madeAt, sources), expected);
}

TEST_F(DiagnosticsTest, missingSourcesEachSaySo)
{
    sources.build = {QStringLiteral("1.4"), std::nullopt, QStringLiteral("2026-2-27")};
    sources.history.clear();
    sources.updatesTrail = QVariant();
    sources.log = nullptr;
    const QStringList lines = diagnosticsReport(madeAt, sources).split(QLatin1Char('\n'));
    EXPECT_EQ(lines.first(), QStringLiteral("Quorvel 1.4"));
    EXPECT_EQ(section(QStringLiteral("UPDATES")), QStringList{QStringLiteral("Nothing yet.")});
    EXPECT_EQ(section(QStringLiteral("LAST SENDS (newest first, without what was in them)")),
              QStringList{QStringLiteral("None kept.")});
    EXPECT_EQ(lines.last(), QStringLiteral("Couldn't read the log."));

    sources.updatesTrail = QVariantList{};
    sources.log = &log;
    log.clear();
    EXPECT_TRUE(section(QStringLiteral("UPDATES")).isEmpty()) << "an empty trail gives no line at all";
    EXPECT_EQ(section(QStringLiteral("LOG (Quorvel only, since it last started, up to 2 hours)")),
              QStringList{QStringLiteral("Nothing logged.")});
}

TEST_F(DiagnosticsTest, settingsLinesNameEveryValue)
{
    preferences.setMouseButton(5);
    QList<Prompt> prompts;
    for (int i = 0; i < 11; ++i)
        prompts.append(Prompt{QUuid::createUuid(), QString(), QStringLiteral("Prompt %1").arg(i), std::nullopt});
    preferences.setPrompts(prompts);
    preferences.setHidePrivateDetails(true);
    preferences.setImageQuality(ImageQuality::balanced);
    const QStringList lines = settingsSummary(preferences, {});
    EXPECT_EQ(lines.value(1), QStringLiteral("Apps: . Terminals: no. Rules: 1."));
    EXPECT_EQ(lines.value(2), QStringLiteral("Prompts: 9, joining an action: 0."));
    EXPECT_EQ(lines.value(3), QStringLiteral("Mouse button: 5. Hold to dictate key: 54. Links: yes."));
    EXPECT_EQ(lines.value(4), QStringLiteral("Cover private details: yes. Screenshots: Balanced, up to 2000 px."));
}

TEST_F(DiagnosticsTest, theTwentyNewestSendsOnly)
{
    sources.history.clear();
    for (int i = 0; i < 25; ++i)
        sources.history.append(sent(QStringLiteral("Text"), QStringLiteral("Claude"), QStringLiteral("Pasted"), i));
    const QStringList lines = section(QStringLiteral("LAST SENDS (newest first, without what was in them)"));
    ASSERT_EQ(lines.size(), 20);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("2026-03-02 09:30:05")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("2026-03-02 09:11:05")));
}

TEST_F(DiagnosticsTest, theNewestFourHundredLogMessagesInUtc)
{
    log.clear();
    for (int i = 0; i < 401; ++i)
        log.append({madeAt.addSecs(-401 + i), QStringLiteral("app.quorvel.input"), QStringLiteral("m%1").arg(i)});
    const QStringList lines = section(QStringLiteral("LOG (Quorvel only, since it last started, up to 2 hours)"));
    ASSERT_EQ(lines.size(), 400);
    EXPECT_EQ(lines.first(), QStringLiteral("09:23:25 [input] m1"));
    EXPECT_EQ(lines.last(), QStringLiteral("09:30:04 [input] m400"));

    // A message logged at 00:59 in a zone an hour ahead of UTC shows 23:59.
    const QDateTime local(QDate(2026, 3, 3), QTime(0, 59, 0), QTimeZone(3600));
    EXPECT_EQ(logLine({local, QStringLiteral("app.quorvel.timing"), QStringLiteral("late")}),
              QStringLiteral("23:59:00 [timing] late"));
}

// Nothing the user captured, copied or named leaves in the diagnostics, a report or a
// usage note.
TEST_F(DiagnosticsTest, aCanaryInCapturesTheClipboardAndFileNamesNeverLeaves)
{
    ScopedTestRun outsideTheTestRunner(false);
    const QString canary = QStringLiteral("CANARY-7f3e9b");
    QTemporaryDir folder;
    HandoffsFolder::removeAll();
    History::Hooks hooks{[](const QString&) { return false; },
                         [](const QUrl& file) { return Payload(Payload::File{file}); }, [] { return false; }};
    History history(folder.filePath(QStringLiteral("history.json")), desktop.scheduler(), desktop.videoProbe(),
                    preferences, hooks);
    const QString canaryFile = folder.filePath(canary + QStringLiteral(".png"));
    history.add(Payload(Payload::Text{canary + QStringLiteral(" secret words")}), QStringLiteral("Claude"),
                QStringLiteral("Pasted"));
    history.add(Payload(Payload::File{QUrl::fromLocalFile(canaryFile)}), std::nullopt, QStringLiteral("Saved"));
    history.add(Payload(Payload::Image{QByteArray("png"), QSizeF(10, 10), canary + QStringLiteral(".png")}),
                QStringLiteral("Claude"), QStringLiteral("Pasted"));
    history.add(Payload(Payload::Link{canary, QStringLiteral("https://example.org/") + canary}), std::nullopt,
                QStringLiteral("Copied"));
    // A page's title longer than a file's name may be, kept with its picture.
    history.add(Payload(Payload::Image{QByteArray("png"), QSizeF(10, 10), canary + QString(300, u'w')}),
                QStringLiteral("Claude"), QStringLiteral("Pasted"));
    desktop.clipboard().write({{Pasteboard::textType, canary.toUtf8()}});
    ASSERT_EQ(history.entries().size(), 5);
    EXPECT_TRUE(history.entries().first().path && QFileInfo::exists(*history.entries().first().path))
        << "the long-named picture is kept";

    AgentTargets targets(desktop.workspace());
    AgentRegistry registry(desktop.workspace(), desktop.defaults(), preferences, targets);
    // The log section reads what this process logged.
    const QString text =
        diagnosticsReport(madeAt,
                          DiagnosticsSources::gather(preferences, registry, desktop.permissions(), desktop.defaults(),
                                                     history, &LogStore::process()));
    EXPECT_FALSE(text.contains(canary)) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Text \u2192 Claude: Pasted")));

    LoopbackHttpServer server;
    UsageNotes usage(desktop.scheduler());
    JsonPoster poster;
    usage.setShareUsage(true);
    UsageSender usageSender({usage, desktop.defaults(), desktop.permissions(), desktop.scheduler(), poster},
                            server.url(QStringLiteral("/api/a")));
    feedback::FeedbackSender sender(poster, usage, server.url(QStringLiteral("/api/feedback")));
    FeedbackModel model(feedback::Kind::bug, text, QString());
    model.setText(QStringLiteral("The send went wrong"));
    bool done = false;
    QObject receiver;
    sender.send(model.report(), &receiver, [&](auto) { done = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 5000));
    usageSender.flush(false);
    ASSERT_TRUE(server.waitForRequests(2));
    for (const auto& request : server.requests()) {
        EXPECT_FALSE(request.body.contains(canary.toUtf8())) << request.path.toStdString();
        for (const auto& value : request.headers)
            EXPECT_FALSE(value.contains(canary.toUtf8()));
    }
    HandoffsFolder::removeAll();
}

} // namespace
} // namespace quorvel::test
