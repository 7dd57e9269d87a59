#include "flow/usual_target.h"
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

} // namespace
