#include "delivery/window_listing.h"
#include "flow/usual_target.h"
#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "platform/sim/sim_accessibility.h"
#include "support/sim_desktop_test.h"

namespace {

using namespace quorvel;

const QString agentA = QStringLiteral("com.openai.chat");
const QString agentB = QStringLiteral("com.anthropic.claude");
const QString editor = QStringLiteral("org.xfce.mousepad");

class UsualTargetTest : public test::SimDesktopTest {
protected:
    UsualTargetTest()
    {
        a = desktop.apps().launch(agentA, QStringLiteral("Agent A"));
        desktop.apps().install(agentB, QStringLiteral("Agent B"),
                               QStringLiteral("/usr/share/applications/agent-b.desktop"));
        textEditor = desktop.apps().launch(editor, QStringLiteral("Mousepad"));
    }

    AgentTarget target(const QString& bundleID) const { return *targets.forBundleID(bundleID); }

    RunningApplication a;
    RunningApplication textEditor;
    AgentTargets targets{desktop.workspace()};
    QSet<QString> tracked{agentA, agentB};
    PairSources sources{targets, tracked, desktop.defaults()};
};

TEST_F(UsualTargetTest, aPairOnlyForCapturesStartedInsideAnAgent)
{
    auto tab = target(agentA);
    tab.webTab = WebTab{1, 2, QStringLiteral("Chat"), QStringLiteral("https://chat.example")};
    struct Case {
        const char* name;
        std::optional<RunningApplication> source;
        AgentTarget chosen;
        std::optional<QString> previous;
        bool bRunning; // B is started for this case and stays running after it
        std::optional<std::pair<QString, QString>> pair; // from, to
    };
    const Case cases[] = {
        {"A to B", a, target(agentB), {}, false, std::pair{agentA, agentB}},
        {"editor to B", textEditor, target(agentB), {}, false, {}},
        {"no source", std::nullopt, target(agentB), {}, false, {}},
        {"A to A, B used before but not running", a, target(agentA), agentB, false, {}},
        {"A to A, B used before and running", a, target(agentA), agentB, true, std::pair{agentA, agentB}},
        {"A to A, nothing used before", a, target(agentA), {}, true, {}},
        {"A to A, A used before", a, target(agentA), agentA, true, {}},
        {"A to a tab of A", a, tab, {}, false, std::pair{agentA, agentA}},
    };
    for (const auto& entry : cases) {
        if (entry.bRunning && !targets.runningApp(target(agentB)))
            desktop.apps().launch(agentB, QStringLiteral("Agent B"));
        desktop.defaults().set(QStringLiteral("previousAgentID"),
                               entry.previous ? QVariant(*entry.previous) : QVariant());
        const auto pair = usualTargetPair(entry.source, entry.chosen, sources);
        ASSERT_EQ(pair.has_value(), entry.pair.has_value()) << entry.name;
        if (pair) {
            EXPECT_EQ(pair->from.bundleID, entry.pair->first) << entry.name;
            EXPECT_EQ(pair->to.bundleID, entry.pair->second) << entry.name;
            EXPECT_EQ(pair->to.webTab, entry.chosen.webTab ? entry.chosen.webTab : std::nullopt) << entry.name;
        }
    }
}

TEST_F(UsualTargetTest, theFrontmostOtherApplicationIsNeverThisOne)
{
    desktop.apps().bringToFront(editor);
    ASSERT_TRUE(frontmostOtherApp(desktop.workspace()));
    EXPECT_EQ(frontmostOtherApp(desktop.workspace())->bundleIdentifier, editor);
    desktop.apps().bringToFront(desktop.workspace().currentApplication().processIdentifier);
    EXPECT_FALSE(frontmostOtherApp(desktop.workspace()));
}

// Agent A is the usual target (pinned) and runs with windows the test gives it; the user
// works in the text editor unless a case says otherwise.
class TargetLabelTest : public UsualTargetTest {
protected:
    TargetLabelTest()
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        targets.setWindowLister(
            [this](const RunningApplication& application) { return listWindows(desktop.accessibility(), application); });
        preferences.setPinnedTargetID(agentA);
        registry.refresh();
    }

    // Gives A `count` windows "Draft 1" … and focuses the one numbered `focused` (none: 0).
    void giveWindows(int count, int focused)
    {
        QList<AXElement> windows;
        for (int number = 1; number <= count; ++number)
            windows.append(desktop.axTree().addWindow(a.processIdentifier, QStringLiteral("Draft %1").arg(number),
                                                      QRectF(40 * number, 30 * number, 600, 400)));
        if (focused > 0)
            desktop.axTree().script(desktop.accessibility().applicationElement(a.processIdentifier),
                                    QStringLiteral("AXFocusedWindow"), windows.at(focused - 1));
    }

    std::optional<QString> label(const SendChoice& choice, const std::optional<RunningApplication>& source,
                                 bool clipboardOnly = false, bool askWhereToSend = false, bool askInOtherAgent = true)
    {
        return targetLabel(choice, source,
                           LabelSources{registry, targets, desktop.accessibility(), desktop.defaults(), clipboardOnly,
                                        askWhereToSend, askInOtherAgent});
    }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    AgentRegistry registry{desktop.apps(), desktop.defaults(), preferences, targets};
};

TEST_F(TargetLabelTest, theUsualAgentIsLabelledWithTheWindowTheCaptureWillLandIn)
{
    struct Case {
        const char* name;
        int windows;
        int focused;
        std::optional<QString> label;
    };
    const Case cases[] = {
        {"one window", 1, 1, std::nullopt},
        {"three, the second focused", 3, 2, QStringLiteral("Agent A · Draft 2")},
        {"three, none focused", 3, 0, QStringLiteral("Agent A · Draft 1")},
        {"eight, the seventh focused: only six count", 8, 7, QStringLiteral("Agent A · Draft 1")},
        {"eight, the sixth focused", 8, 6, QStringLiteral("Agent A · Draft 6")},
    };
    for (const auto& entry : cases) {
        desktop.apps().terminate(a.processIdentifier);
        a = desktop.apps().launch(agentA, QStringLiteral("Agent A"));
        giveWindows(entry.windows, entry.focused);
        EXPECT_EQ(label(SendChoice{}, textEditor), entry.label) << entry.name;
    }
}

TEST_F(TargetLabelTest, noLabelWhereTheDestinationIsNotOneWindowOrWillBeAskedFor)
{
    giveWindows(3, 2);
    desktop.apps().launch(agentB, QStringLiteral("Agent B"));
    const auto b = desktop.apps().runningApplications(agentB).first();
    auto oneWindow = target(agentA);
    oneWindow.window = AppWindow{QStringLiteral("Notes"), QRectF(0, 0, 500, 400)};

    EXPECT_EQ(label(SendChoice{SendChoice::Agent{oneWindow}}, textEditor), QStringLiteral("Agent A · Notes"))
        << "a chosen window is named even when it is the application's only one";
    EXPECT_EQ(label(SendChoice{SendChoice::Agent{target(agentA)}}, textEditor), std::nullopt);
    for (const SendChoice::Value& other :
         {SendChoice::Value{SendChoice::Clipboard{}}, SendChoice::Value{SendChoice::Choose{}},
          SendChoice::Value{SendChoice::Folder{}}})
        EXPECT_EQ(label(SendChoice{other}, textEditor), std::nullopt);

    EXPECT_EQ(label(SendChoice{}, textEditor, true), std::nullopt) << "clipboard only";
    EXPECT_EQ(label(SendChoice{}, textEditor, false, true), std::nullopt) << "asked each time";
    EXPECT_EQ(label(SendChoice{}, b), std::nullopt) << "started in another agent: the user is asked";
    EXPECT_EQ(label(SendChoice{}, b, false, false, false), QStringLiteral("Agent A · Draft 2"))
        << "not asked when that setting is off";

    desktop.apps().terminate(a.processIdentifier);
    EXPECT_EQ(label(SendChoice{}, textEditor), std::nullopt) << "the usual agent is not running";
}

} // namespace
