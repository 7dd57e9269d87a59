#include "capture/concealed_texts.h"
#include "delivery/handoff.h"
#include "flow/flow.h"
#include "flow/paste_actions.h"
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

// What a send into the real editor needs beyond the desktop's services.
struct RealSendParts {
    RealSendParts(Platform& platform, const QString& folder)
        : preferences(platform.defaults(), platform.appearance())
        , usage(platform.scheduler())
        , tips(platform.scheduler(), platform.screens(), [] { return ColorScheme::light; })
        , targets(platform.workspace())
        , registry(platform.workspace(), platform.defaults(), preferences, targets)
        , writer(platform.pasteboard(), platform.scheduler(), concealed)
        , timing(platform.scheduler())
        , browsers(platform.accessibility())
        , handoff{HandoffServices{platform.workspace(),
                                  platform.accessibility(),
                                  platform.eventPoster(),
                                  platform.scheduler(),
                                  writer,
                                  targets,
                                  timing,
                                  browsers,
                                  InputFinder::FinderServices{platform.accessibility(), platform.eventPoster(),
                                                              platform.workspace(), platform.scheduler(), remembered,
                                                              [](std::function<void()> work) {
                                                                  runInBackground(QualityOfService::userInitiated,
                                                                                  std::move(work));
                                                              }},
                                  [] { return false; },
                                  {}}}
        , history(folder + QStringLiteral("/history.json"), platform.scheduler(), platform.videoProbe(), preferences,
                  History::Hooks{[](const QString&) { return false; }, &Flow::handOverFiles, [] { return false; }})
        , flow(FlowServices{platform, preferences, usage, tips, registry, targets, handoff, writer, history})
    {
    }

    Preferences preferences;
    UsageNotes usage;
    TipCenter tips;
    AgentTargets targets;
    AgentRegistry registry;
    ConcealedTexts concealed;
    PasteboardWriter writer;
    Timing timing;
    AccessibleBrowserTabs browsers;
    InputFinder::RememberedBoxes remembered;
    Handoff handoff;
    History history;
    Flow flow;
};

// A real editor in front that has copied a word of its own. This process's clipboard
// lives on the offscreen platform and never reaches the X server, so each paste inserts
// what the editor copied itself.
class RealPayloadHandoff : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        ASSERT_TRUE(home.isValid());
        QProcessEnvironment own;
        own.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        own.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        own.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        process = desktop->launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
        if (!process)
            QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";

        platform =
            std::make_unique<RealFlowPlatform>(desktop->display(), home.filePath(QStringLiteral("defaults.json")));
        Workspace& workspace = platform->workspace();
        const auto pid = qint32(process->processId());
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

        X11TestClient keyboard(desktop->display());
        for (const char letter : QByteArray("word"))
            keyboard.tapChord({}, keyboard.keycodeOf(XKB_KEY_a + (letter - 'a')));
        const auto ctrl = keyboard.keycodeOf(XKB_KEY_Control_L);
        keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_a));
        keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_c));
        keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_End));
        keyboard.sync();
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return text() == QStringLiteral("word"); }, 5s)) << qPrintable(text());

        parts = std::make_unique<RealSendParts>(*platform, home.path());
    }

    void TearDown() override
    {
        if (parts)
            parts->flow.closeResult();
        if (process)
            desktop->end(process);
    }

    QString text() const
    {
        return focusedText(platform->accessibility(), qint32(process->processId())).value_or(QString());
    }

    // The main item and a follow-up into the editor, until the result shows.
    void pasteWithAFollowUp()
    {
        Flow& flow = parts->flow;
        flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("follow-up")}};
        flow.handOff(Payload::Text{QStringLiteral("main")},
                     AgentTarget{editor->bundleIdentifier, QStringLiteral("Mousepad"), false, {}, {}}, std::nullopt,
                     false);
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return flow.panels().result.isShown(); }, 10s))
            << qPrintable(parts->handoff.trace().stage);
    }

    const ResultView::Fields& result() const
    {
        return static_cast<ResultView*>(parts->flow.panels().result.panel()->content())->fields();
    }

    QStringList outcomes() const
    {
        QStringList lines;
        for (const HistoryEntry& entry : parts->history.entries())
            lines.append(entry.text.value_or(QString()) + QStringLiteral(": ") + entry.outcome);
        return lines;
    }

    RealDesktop* desktop = nullptr;
    QTemporaryDir home;
    QProcess* process = nullptr;
    std::unique_ptr<RealFlowPlatform> platform;
    std::optional<RunningApplication> editor;
    std::unique_ptr<RealSendParts> parts;
};

// The editor is found in front by its application identity before the follow-up, and
// both pastes arrive.
TEST_F(RealPayloadHandoff, TheMainItemAndAFollowUpArriveInAnEditor)
{
    pasteWithAFollowUp();
    EXPECT_EQ(result().title, QStringLiteral("Pasted into Mousepad")) << qPrintable(parts->handoff.trace().stage);
    // Newest first: the follow-up was sent after the main item.
    EXPECT_EQ(outcomes(), (QStringList{QStringLiteral("follow-up: Pasted"), QStringLiteral("main: Pasted")}));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return text() == QStringLiteral("wordwordword"); }, 3s))
        << "the word and two pastes of it: " << qPrintable(text());
}

// Undo takes both pastes back with Ctrl+Z and leaves the editor's text as it was.
TEST_F(RealPayloadHandoff, UndoLeavesTheEditorAsItWas)
{
    PasteActions actions{{parts->flow, *platform, parts->preferences, parts->registry, parts->handoff, parts->history}};
    OutcomeConnections connections;
    actions.connectTo(connections);
    parts->flow.setOutcomeConnections(std::move(connections));
    pasteWithAFollowUp();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return text() == QStringLiteral("wordwordword"); }, 3s))
        << qPrintable(text());

    std::function<void()> undo;
    for (const ResultAction& action : result().actions)
        if (action.title == QStringLiteral("Undo"))
            undo = action.run;
    ASSERT_TRUE(undo) << "a pasted text can be taken back";
    undo();
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            return parts->flow.panels().result.isShown() && result().title != QStringLiteral("Pasted into Mousepad");
        },
        5s));
    EXPECT_EQ(result().title, QStringLiteral("Taken back from Mousepad"));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return text() == QStringLiteral("word"); }, 3s)) << qPrintable(text());
    EXPECT_EQ(outcomes(), (QStringList{QStringLiteral("follow-up: Undone"), QStringLiteral("main: Undone")}));
}

} // namespace
} // namespace quorvel::test
