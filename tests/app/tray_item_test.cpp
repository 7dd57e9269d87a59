#include "app/tray_item.h"
#include "fake_send_flow.h"
#include "input/hotkey_center.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/settings/preferences.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>

namespace {

using namespace quorvel;
using quorvel::test::FakeSendFlow;

class TrayItemTest : public test::SimDesktopTest {
protected:
    std::unique_ptr<TrayItem> makeItem(SendFlowPort* withFlow, TrayItem::Windows windows = {})
    {
        auto item =
            std::make_unique<TrayItem>(TrayItem::Services{preferences, hotkeys, registry, targets,
                                                          desktop.keyboardLayout(), desktop.permissions(), withFlow},
                                       std::move(windows));
        Q_EMIT item->menu().aboutToShow();
        return item;
    }

    static QAction* row(QMenu& menu, const QString& title)
    {
        for (auto* action : menu.actions()) {
            if (action->text().section(QLatin1Char('\t'), 0, 0) == title)
                return action;
            if (action->menu())
                if (auto* inner = row(*action->menu(), title))
                    return inner;
        }
        return nullptr;
    }

    static void choose(QMenu& menu, const QString& title)
    {
        auto* action = row(menu, title);
        ASSERT_NE(action, nullptr) << title.toStdString();
        action->trigger();
    }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    HotkeyCenter hotkeys{{desktop.hotKeys(), preferences, desktop.defaults(), desktop.systemShortcuts(),
                          desktop.workspace(), desktop.scheduler()}};
    AgentTargets targets{desktop.workspace()};
    AgentRegistry registry{desktop.workspace(), desktop.defaults(), preferences, targets};
    FakeSendFlow flow;
};

TEST_F(TrayItemTest, sendToAndSoundRowsWriteTheSettings)
{
    preferences.setPinnedTargetID(QStringLiteral("com.openai.chat"));
    struct Step {
        QString choice;
        std::optional<QString> pinned;
        bool clipboardOnly;
        bool ask;
    };
    const Step steps[] = {
        {QStringLiteral("Clipboard Only"), QStringLiteral("com.openai.chat"), true, false},
        {QStringLiteral("Ask Each Time"), std::nullopt, false, true},
        {QStringLiteral("Clipboard Only"), std::nullopt, true, false},
        {QStringLiteral("Last AI App Used"), std::nullopt, false, false},
    };
    for (const auto& step : steps) {
        auto item = makeItem(&flow);
        choose(item->menu(), step.choice);
        EXPECT_EQ(preferences.pinnedTargetID(), step.pinned) << step.choice.toStdString();
        EXPECT_EQ(preferences.clipboardOnly(), step.clipboardOnly) << step.choice.toStdString();
        EXPECT_EQ(preferences.askWhereToSend(), step.ask) << step.choice.toStdString();
    }
    auto item = makeItem(&flow);
    choose(item->menu(), QStringLiteral("Computer sound"));
    EXPECT_EQ(preferences.recordingSound(), RecordingSound::computer);
    item = makeItem(&flow);
    EXPECT_TRUE(row(item->menu(), QStringLiteral("Computer sound"))->isChecked());
    EXPECT_FALSE(row(item->menu(), QStringLiteral("No sound"))->isChecked());
}

TEST_F(TrayItemTest, chosenActionsAndWorkflowsRunAfterTheMenuHasClosed)
{
    CustomAction workflow;
    workflow.id = QUuid::createUuid();
    workflow.name = QStringLiteral("Ask about it");
    preferences.setCustomActions({workflow});
    auto item = makeItem(&flow);

    choose(item->menu(), menuTitle(AppAction::screenshot));
    choose(item->menu(), QStringLiteral("Ask about it"));
    EXPECT_TRUE(flow.calls.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(
        flow.calls,
        (QStringList{QStringLiteral("run screenshot menu"), QStringLiteral("workflow Ask about it action-menu")}));

    // Deleted while the menu was open: nothing runs.
    preferences.setCustomActions({});
    choose(item->menu(), QStringLiteral("Ask about it"));
    QCoreApplication::processEvents();
    EXPECT_EQ(flow.calls.size(), 2);
}

TEST_F(TrayItemTest, rowsWithoutAConnectedTargetAreDisabled)
{
    bool feedbackOpened = false;
    TrayItem::Windows windows;
    windows.sendFeedback = [&feedbackOpened] { feedbackOpened = true; };
    auto item = makeItem(nullptr, windows);
    EXPECT_FALSE(row(item->menu(), QStringLiteral("Open Quorvel"))->isEnabled());
    EXPECT_FALSE(row(item->menu(), menuTitle(AppAction::screenshot))->isEnabled());
    EXPECT_TRUE(row(item->menu(), QStringLiteral("Clipboard Only"))->isEnabled());
    EXPECT_TRUE(row(item->menu(), QStringLiteral("Quit Quorvel"))->isEnabled());
    choose(item->menu(), QStringLiteral("Send Feedback…"));
    EXPECT_TRUE(feedbackOpened);
}

TEST_F(TrayItemTest, theIconFollowsTheFlowThroughItsHook)
{
    auto item = makeItem(&flow);
    EXPECT_EQ(item->icon().toolTip(), QStringLiteral("Quorvel"));
    flow.recording = true;
    ASSERT_TRUE(flow.onStateChange);
    flow.onStateChange();
    EXPECT_EQ(item->icon().toolTip(), QStringLiteral("Quorvel, recording"));
    item.reset();
    EXPECT_FALSE(flow.onStateChange);
}

} // namespace
