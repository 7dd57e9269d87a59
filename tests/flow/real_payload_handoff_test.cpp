#include "capture/concealed_texts.h"
#include "delivery/handoff.h"
#include "flow/flow.h"
#include "model/agents/agent_registry.h"
#include "model/agents/running_apps.h"
#include "model/history/history.h"
#include "model/settings/preferences.h"
#include "panels/panel/tip_center.h"
#include "platform/accessible_browser_tabs.h"
#include "platform/background_queue.h"
#include "platform/defaults.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/desktop_workspace.h"
#include "platform/linux/ffmpeg_video_probe.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/linux/x11/x11_window_raiser.h"
#include "platform/linux/x11/xtest_event_poster.h"
#include "platform/platform.h"
#include "platform/qt/qt_appearance.h"
#include "platform/qt/qt_pasteboard.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_screens.h"
#include "review/result_view.h"
#include "services/usage_notes.h"
#include "support/focused_text.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The real services that a hand-off and its outcome reach.
class RealFlowPlatform final : public Platform {
public:
    RealFlowPlatform(const QByteArray& display, const QString& defaultsFile)
    {
        schedulerService = std::make_unique<QtScheduler>();
        workspaceService = std::make_unique<DesktopWorkspace>(display);
        screensService = std::make_unique<QtScreens>();
        defaultsService = std::make_unique<Defaults>(defaultsFile);
        windowListService = std::make_unique<X11WindowList>(display);
        accessibilityService = std::make_unique<AtspiAccessibility>(
            *windowListService,
            [raiser = std::make_shared<X11WindowRaiser>(display)](quint32 window) { return raiser->raise(window); });
        eventPosterService = std::make_unique<XTestEventPoster>(display);
        pasteboardService = std::make_unique<QtPasteboard>();
        appearanceService = std::make_unique<QtAppearance>();
        videoProbeService = std::make_unique<FfmpegVideoProbe>();
    }
};

// The main item and a follow-up go into a real editor through the real desktop: the
// editor is found in front by its application identity before the follow-up, and both
// pastes arrive. This process's clipboard lives on the offscreen platform and never
// reaches the X server, so each paste inserts what the editor copied itself.
TEST(RealPayloadHandoff, TheMainItemAndAFollowUpArriveInAnEditor)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop* desktop = RealDesktop::shared();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment own;
    own.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    own.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    own.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    QProcess* process = desktop->launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
    if (!process)
        GTEST_SKIP() << "mousepad is not installed";

    RealFlowPlatform platform(desktop->display(), home.filePath(QStringLiteral("defaults.json")));
    Workspace& workspace = platform.workspace();
    const auto pid = qint32(process->processId());
    std::optional<RunningApplication> editor;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            for (const auto& app : workspace.runningApplications())
                if (app.processIdentifier == pid)
                    editor = app;
            return editor && isSameApp(*editor, workspace.frontmostApplication());
        },
        20s))
        << "the editor's window appears and is active";
    ASSERT_FALSE(editor->bundleIdentifier.isEmpty());

    // The editor copies a word of its own: that is what every paste inserts.
    X11TestClient keyboard(desktop->display());
    for (const char letter : QByteArray("word"))
        keyboard.tapChord({}, keyboard.keycodeOf(XKB_KEY_a + (letter - 'a')));
    const auto ctrl = keyboard.keycodeOf(XKB_KEY_Control_L);
    keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_a));
    keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_c));
    keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_End));
    keyboard.sync();

    Preferences preferences(platform.defaults(), platform.appearance());
    UsageNotes usage(platform.scheduler());
    TipCenter tips(platform.scheduler(), platform.screens(), [] { return ColorScheme::light; });
    AgentTargets targets(workspace);
    AgentRegistry registry(workspace, platform.defaults(), preferences, targets);
    ConcealedTexts concealed;
    PasteboardWriter writer(platform.pasteboard(), platform.scheduler(), concealed);
    Timing timing(platform.scheduler());
    AccessibleBrowserTabs browsers(platform.accessibility(), {}); // no browser is in the test
    InputFinder::RememberedBoxes remembered;
    Handoff handoff{HandoffServices{
        workspace,
        platform.accessibility(),
        platform.eventPoster(),
        platform.scheduler(),
        writer,
        targets,
        timing,
        browsers,
        InputFinder::FinderServices{
            platform.accessibility(), platform.eventPoster(), workspace, platform.scheduler(), remembered,
            [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); }},
        [] { return false; },
        {}}};
    History history(home.filePath(QStringLiteral("history.json")), platform.scheduler(), platform.videoProbe(),
                    preferences,
                    History::Hooks{[](const QString&) { return false; }, &Flow::handOverFiles, [] { return false; }});
    Flow flow(FlowServices{platform, preferences, usage, tips, registry, targets, handoff, writer, history});

    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("follow-up")}};
    flow.handOff(Payload::Text{QStringLiteral("main")},
                 AgentTarget{editor->bundleIdentifier, QStringLiteral("Mousepad"), false, {}, {}}, std::nullopt, false);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return flow.panels().result.isShown(); }, 10s))
        << qPrintable(handoff.trace().stage);
    const auto* view = static_cast<ResultView*>(flow.panels().result.panel()->content());
    EXPECT_EQ(view->fields().title, QStringLiteral("Pasted into Mousepad")) << qPrintable(handoff.trace().stage);
    QStringList outcomes;
    for (const HistoryEntry& entry : history.entries())
        outcomes.append(entry.text.value_or(QString()) + QStringLiteral(": ") + entry.outcome);
    EXPECT_EQ(outcomes, (QStringList{QStringLiteral("main: Pasted"), QStringLiteral("follow-up: Pasted")}));

    const auto text = [&] { return focusedText(platform.accessibility(), pid).value_or(QString()); };
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return text() == QStringLiteral("wordwordword"); }, 3s))
        << "the word and two pastes of it: " << qPrintable(text());
    flow.closeResult();
    desktop->end(process);
}

} // namespace
} // namespace quorvel::test
