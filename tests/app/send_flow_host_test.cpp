#include "app/send_flow_host.h"
#include "app/application_launcher.h"
#include "capture/recording/area_recorder.h"
#include "model/agents/agent_registry.h"
#include "model/history/history.h"
#include "model/settings/preferences.h"
#include "services/usage_notes.h"
#include "support/sim_desktop_test.h"

#include <QTemporaryDir>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The application's own send flow over the simulated desktop.
class SendFlowHostTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    UsageNotes usage{desktop.scheduler()};
    AgentTargets targets{desktop.workspace()};
    AgentRegistry registry{desktop.workspace(), desktop.defaults(), preferences, targets};
    QTemporaryDir historyFolder;
    History history{historyFolder.filePath(QStringLiteral("history.json")), desktop.scheduler(), desktop.videoProbe(),
                    preferences,
                    History::Hooks{[](const QString&) { return false; }, &Flow::handOverFiles, [] { return false; }}};
    ConcealedTexts concealed;
    QStringList handed;
    SendFlowHost host{
        SendFlowHost::Services{desktop, preferences, usage, registry, targets, history, concealed},
        SendFlowHost::Handlers{[this](const QString& link) { handed.append(QStringLiteral("link ") + link); },
                               [this](const CustomAction& workflow, const QString& source) {
                                   handed.append(QStringLiteral("workflow %1 %2").arg(workflow.name, source));
                               },
                               {}}};
};

TEST_F(SendFlowHostTest, runsActionsThroughTheFlowAndHandsLinksAndWorkflowsOn)
{
    host.run(AppAction::textFromArea, QStringLiteral("shortcut"));
    EXPECT_EQ(desktop.defaults().text(QStringLiteral("lastAction")), QStringLiteral("textFromArea"));
    EXPECT_EQ(host.flow().routing().sendChoice, SendChoice{}) << "the usual destination";

    CustomAction workflow;
    workflow.name = QStringLiteral("Review");
    host.runWorkflow(workflow, QStringLiteral("action-menu"));
    host.handleLink(QStringLiteral("quorvel://page"));
    EXPECT_EQ(handed,
              (QStringList{QStringLiteral("workflow Review action-menu"), QStringLiteral("link quorvel://page")}));
}

TEST_F(SendFlowHostTest, tellsWhenARecordingOrListeningStartsOrEnds)
{
    int changes = 0;
    host.setOnStateChange([&] { ++changes; });
    host.flow().setListeningKind(AppAction::dictate);
    EXPECT_EQ(host.listeningKind(), AppAction::dictate);
    host.flow().setListeningKind(AppAction::dictate);
    EXPECT_EQ(changes, 1) << "no change, no call";
    host.flow().setListeningKind(std::nullopt);
    EXPECT_EQ(changes, 2);

    auto recorder =
        std::make_shared<AreaRecorder>(desktop.screenRecorder(), desktop.screens(), preferences, desktop.scheduler());
    host.flow().setRecorder(recorder);
    EXPECT_TRUE(host.isRecording());
    host.flow().setRecorder(nullptr);
    EXPECT_FALSE(host.isRecording());
    EXPECT_EQ(changes, 4);
}

TEST_F(SendFlowHostTest, theFilesOfEveryHeldPayloadAreInUse)
{
    const auto file = [](const char* name) {
        return QUrl::fromLocalFile(QStringLiteral("/cache/handoffs/") + QLatin1String(name));
    };
    host.flow().stack() = {Payload(Payload::Video{file("Recording.mov"), true}),
                           Payload(Payload::Text{QStringLiteral("note")}),
                           Payload(Payload::Files{{file("a.pdf"), QUrl(QStringLiteral("https://example.org/b"))}})};
    host.flow().routing().pendingFollowUps = {Payload(Payload::File{file("Later.png")})};
    EXPECT_EQ(host.pathsInUse(),
              (QStringList{QStringLiteral("/cache/handoffs/Recording.mov"), QStringLiteral("/cache/handoffs/a.pdf"),
                           QStringLiteral("/cache/handoffs/Later.png")}));

    // A recording that waits in the open quick picker is in use too.
    host.flow().stack().clear();
    host.flow().routing().pendingFollowUps.clear();
    host.flow().showQuickPicker(Payload(Payload::Video{file("Picked.mp4"), true}), std::nullopt, nullptr);
    EXPECT_EQ(host.pathsInUse(), QStringList{QStringLiteral("/cache/handoffs/Picked.mp4")});
    host.flow().closeQuickPicker();
    settle();
    EXPECT_TRUE(host.pathsInUse().isEmpty());
}

TEST_F(SendFlowHostTest, theLauncherReportsTheStartedApplicationOrWhyNone)
{
    desktop.apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("Chat"),
                           QStringLiteral("/usr/share/applications/chat.desktop"));
    ApplicationLauncher launcher(desktop.apps(), desktop.scheduler());
    const auto openAndWait = [&](const QString& bundleID) {
        std::optional<std::pair<std::optional<RunningApplication>, QString>> answer;
        launcher.open(bundleID, [&](std::optional<RunningApplication> app, QString error) {
            EXPECT_FALSE(answer) << "answered once";
            answer = {std::move(app), error};
        });
        advance(ApplicationLauncher::startTimeout + 1s);
        return answer;
    };

    const auto started = openAndWait(QStringLiteral("com.openai.chat"));
    ASSERT_TRUE(started && started->first);
    EXPECT_EQ(started->first->bundleIdentifier, QStringLiteral("com.openai.chat"));
    EXPECT_TRUE(started->second.isEmpty());
    EXPECT_EQ(desktop.workspace().frontmostApplication()->bundleIdentifier, QStringLiteral("com.openai.chat"));

    const auto missing = openAndWait(QStringLiteral("com.example.gone"));
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->first);
    EXPECT_FALSE(missing->second.isEmpty());
}

} // namespace
} // namespace quorvel::test
