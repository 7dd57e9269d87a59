#include "onboarding/agent_step.h"
#include "model/agents/agent_registry.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using quorvel::test::OnboardingTest;

const QString agentChat = QStringLiteral("com.openai.chat");
const QString agentClaude = QStringLiteral("com.anthropic.claudefordesktop");
const QString agentFound = QStringLiteral("ai.lmstudio");

class AgentStepTest : public OnboardingTest {
protected:
    std::unique_ptr<OnboardingModel> model = makeModel();

    void SetUp() override { model->setStep(OnboardingStep::agent); }
};

TEST_F(AgentStepTest, withNoAgentOnlyTheNoteAndTerminalsShowAndContinueStillMovesOn)
{
    AgentStep step(context(*model));
    EXPECT_TRUE(step.showsNoAgentsNote());
    EXPECT_TRUE(step.gridNames().isEmpty());
    ASSERT_NE(step.terminalsRow(), nullptr);
    EXPECT_FALSE(step.terminalsRow()->isOn());
    ASSERT_TRUE(step.frame().nextButton()->isEnabled());
    step.frame().nextButton()->click();
    EXPECT_EQ(model->step(), OnboardingStep::practice);
}

TEST_F(AgentStepTest, listsTheInstalledAgentsInTheRegistrysOrderAndTheGridFollowsTheirSwitches)
{
    desktop.apps().install(agentFound, QStringLiteral("LM Studio"));
    desktop.apps().install(agentClaude, QStringLiteral("Claude"));
    desktop.apps().install(agentChat, QStringLiteral("ChatGPT"));
    agents.start();
    AgentStep step(context(*model));
    EXPECT_FALSE(step.showsNoAgentsNote());
    // Built-in agents first in the registry's order, then the found one; uninstalled ones left out.
    QStringList listed;
    for (const AgentTarget& target : foundAgents(agents, agentTargets))
        listed.append(target.bundleID);
    EXPECT_EQ(listed, QStringList({agentChat, agentClaude, agentFound}));
    EXPECT_EQ(step.gridNames(), QStringList({QStringLiteral("ChatGPT"), QStringLiteral("Claude")}))
        << "a found agent starts off";
    ASSERT_NE(step.agentRow(agentFound), nullptr);
    EXPECT_FALSE(step.agentRow(agentFound)->isOn());
    EXPECT_TRUE(step.agentRow(agentChat)->isOn());

    step.agentRow(agentFound)->click();
    EXPECT_EQ(preferences.enabledAgentIDs(), QStringList{agentFound});
    EXPECT_TRUE(step.agentRow(agentFound)->isOn());
    EXPECT_EQ(step.gridNames(),
              QStringList({QStringLiteral("ChatGPT"), QStringLiteral("Claude"), QStringLiteral("LM Studio")}));

    step.agentRow(agentChat)->click();
    EXPECT_EQ(preferences.disabledAgentIDs(), QStringList{agentChat}) << "a built-in agent switched off is stored";
    EXPECT_EQ(desktop.defaults().list(QStringLiteral("disabledAgentIDs")), QVariantList{agentChat});
    EXPECT_FALSE(step.agentRow(agentChat)->isOn());
    EXPECT_EQ(step.gridNames(), QStringList({QStringLiteral("Claude"), QStringLiteral("LM Studio")}));
    EXPECT_TRUE(step.frame().nextButton()->isEnabled());
}

TEST_F(AgentStepTest, terminalsTooStoresEveryPress)
{
    AgentStep step(context(*model));
    for (const bool expected : {true, false, true}) {
        step.terminalsRow()->click();
        EXPECT_EQ(preferences.includeTerminals(), expected);
        EXPECT_EQ(desktop.defaults().boolean(QStringLiteral("includeTerminals")), expected);
        EXPECT_EQ(step.terminalsRow()->isOn(), expected);
    }
}

TEST_F(AgentStepTest, askingWhereEachSendGoesShowsThePickerPreviewThatTakesNoClicks)
{
    desktop.apps().install(agentChat, QStringLiteral("ChatGPT"));
    int previews = 0;
    SetupContext withPicker = context(*model);
    withPicker.pickerPreview = [&] {
        ++previews;
        return new QWidget;
    };
    preferences.setAskWhereToSend(true);
    AgentStep step(withPicker);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(step.gridNames().isEmpty());
    preferences.setAskWhereToSend(false);
    EXPECT_EQ(step.gridNames(), QStringList{QStringLiteral("ChatGPT")});
    preferences.setAskWhereToSend(true);
    EXPECT_EQ(previews, 2) << "made afresh each time, so it lists what the real picker would";
}

} // namespace
