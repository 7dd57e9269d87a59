// The agent registry over the Linux desktop's workspace: desktop entries for the agent
// search, real applications for the last agent and application.

#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "platform/linux/desktop_workspace.h"
#include "support/real_desktop.h"
#include "support/sim_desktop_test.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quorvel::test {
namespace {

const QString terminal = QStringLiteral("com.apple.Terminal");
const QString mousepad = QStringLiteral("org.xfce.mousepad");

class AgentRegistryOnTheDesktopTest : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};

    void writeEntry(const QString& relativePath, const QByteArray& name)
    {
        const QDir folder(QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation));
        const QString path = folder.filePath(relativePath);
        folder.mkpath(QFileInfo(path).path());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nExec=true\nName=" + name + "\n");
    }
};

TEST_F(AgentRegistryOnTheDesktopTest, findsAgentsAmongTheInstalledDesktopEntriesByTheirNames)
{
    writeEntry(QStringLiteral("lm-studio.desktop"), "LM Studio");
    writeEntry(QStringLiteral("ollama.desktop"), "Ollama Beta");
    writeEntry(QStringLiteral("org.example.Notes.desktop"), "Notes");
    writeEntry(QStringLiteral("tools/goose.desktop"), "Goose");
    writeEntry(QStringLiteral("cursor.desktop"), "Zed"); // a built-in agent under its Linux name
    writeEntry(QStringLiteral("kimi.desktop.bak"), "Kimi");

    DesktopWorkspace workspace;
    AgentTargets targets(workspace);
    AgentRegistry registry(workspace, desktop.defaults(), preferences, targets);
    QStringList found = registry.discoverAgents();
    found.sort();
    // By a known name or a known file name; never in a subfolder, never a built-in agent.
    EXPECT_EQ(found, (QStringList{QStringLiteral("lm-studio"), QStringLiteral("ollama")}));
}

TEST_F(AgentRegistryOnTheDesktopTest, remembersTheLastAgentAndApplicationOfARealDesktop)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& session = *RealDesktop::shared();
    DesktopWorkspace workspace(session.display());
    AgentTargets targets(workspace);
    preferences.setIncludeTerminals(true);
    preferences.setExtraAppIDs({mousepad});
    AgentRegistry registry(workspace, desktop.defaults(), preferences, targets);
    registry.start();

    QProcess* editor = session.launch(QStringLiteral("mousepad"));
    QProcess* xterm = session.launch(QStringLiteral("xterm"));
    ASSERT_TRUE(editor && xterm) << "mousepad and xterm are needed";
    const auto running = [&](const QProcess* process) -> std::optional<RunningApplication> {
        for (const RunningApplication& application : workspace.runningApplications())
            if (application.processIdentifier == process->processId())
                return application;
        return std::nullopt;
    };
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return running(editor) && running(xterm); }));

    ASSERT_TRUE(workspace.activate(*running(xterm)));
    ASSERT_TRUE(
        RealDesktop::waitUntil([&] { return desktop.defaults().text(QStringLiteral("lastAgentID")) == terminal; }));
    const auto usual = registry.usualTarget();
    ASSERT_TRUE(usual);
    EXPECT_EQ(usual->bundleID, terminal);
    EXPECT_TRUE(usual->isTerminal) << "a terminal gets a file path";
    EXPECT_EQ(usual->name, QStringLiteral("XTerm"));

    ASSERT_TRUE(workspace.activate(*running(editor)));
    ASSERT_TRUE(
        RealDesktop::waitUntil([&] { return desktop.defaults().text(QStringLiteral("lastAppID")) == mousepad; }));
    ASSERT_TRUE(registry.lastOtherApp());
    EXPECT_EQ(registry.lastOtherApp()->processIdentifier, editor->processId());
    EXPECT_EQ(desktop.defaults().text(QStringLiteral("lastAgentID")), terminal) << "the editor is no agent";

    session.end(xterm);
    session.end(editor);
}

} // namespace
} // namespace quorvel::test
