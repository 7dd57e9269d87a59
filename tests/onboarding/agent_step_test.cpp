#include "onboarding/agent_step.h"
#include "model/agents/agent_registry.h"
#include "model/payloads/payload.h"
#include "onboarding/onboarding_view.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding_fixture.h"
#include "panels/bundled_fonts.h"
#include "panels/panel/tip_center.h"
#include "sendlist/picker_model.h"
#include "sendlist/picker_rows.h"
#include "sendlist/quick_picker_view.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QPointer>
#include <QPushButton>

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

// With no agent application the step still offers a way to send: every send asking where
// it goes (open browser tabs are among the choices), or an application named by the user,
// which then is listed as an agent. A browser is not taken as an agent.
TEST_F(AgentStepTest, withNoAgentItOffersAskingEachTimeAndAddingAnyApplication)
{
    desktop.apps().install(QStringLiteral("org.example.Notes"), QStringLiteral("Notes"));
    SetupContext setup = context(*model, true);
    std::optional<QString> chosen;
    setup.chooseApplication = [&](std::function<void(std::optional<QString>)> done) { done(chosen); };
    AgentStep step(setup);
    step.resize(OnboardingView::contentSize);
    // For a person to look at, never compared.
    QDir().mkpath(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup"));
    step.grab().save(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup/agent-none-found.png"));
    ASSERT_NE(step.askWhereRow(), nullptr);
    ASSERT_NE(step.addAppRow(), nullptr);

    step.askWhereRow()->click();
    EXPECT_TRUE(preferences.askWhereToSend());
    EXPECT_TRUE(step.askWhereRow()->isOn());

    chosen = QStringLiteral("org.mozilla.firefox");
    step.addAppRow()->click();
    EXPECT_TRUE(preferences.customAgentIDs().isEmpty());
    EXPECT_TRUE(step.showsNoAgentsNote());

    chosen = QStringLiteral("org.example.Notes");
    step.addAppRow()->click();
    EXPECT_EQ(preferences.customAgentIDs(), QStringList{*chosen});
    EXPECT_NE(step.agentRow(*chosen), nullptr) << "the named application is listed as an agent";
    EXPECT_FALSE(step.showsNoAgentsNote());
    EXPECT_EQ(step.addAppRow(), nullptr);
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
    QString sample;
    QPointer<QWidget> shown;
    SetupContext withPicker = context(*model);
    withPicker.pickerPreview = [&](const Payload& payload) {
        ++previews;
        if (const auto* text = std::get_if<Payload::Text>(&payload.value()))
            sample = text->text;
        auto* preview = new QPushButton;
        shown = preview;
        return preview;
    };
    preferences.setAskWhereToSend(true);
    AgentStep step(withPicker);
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(sample.size(), 31) << "a sample text: " << sample.toStdString();
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->testAttribute(Qt::WA_TransparentForMouseEvents)) << "none of its choices can be made here";
    EXPECT_EQ(shown->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(step.gridNames().isEmpty());
    preferences.setAskWhereToSend(false);
    EXPECT_EQ(step.gridNames(), QStringList{QStringLiteral("ChatGPT")});
    preferences.setAskWhereToSend(true);
    EXPECT_EQ(previews, 2) << "made afresh each time, so it lists what the real picker would";
}

// Pictures of the step while every send asks where it goes, for a person to look at: the
// quick picker as the send flow makes it, light under either theme like the whole setup.
TEST_F(AgentStepTest, picturesOfThePickerPreview)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    desktop.apps().install(agentChat, QStringLiteral("ChatGPT"));
    desktop.apps().install(agentClaude, QStringLiteral("Claude"));
    desktop.apps().launch(QStringLiteral("org.xfce.mousepad"), QStringLiteral("Mousepad"));
    agents.start();
    preferences.setAskWhereToSend(true);
    TipCenter tips(desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; });
    SetupContext withPicker = context(*model);
    withPicker.pickerPreview = [&](const Payload& payload) {
        return new QuickPickerView(
            {PickerModel::forCapture(agents, desktop.defaults(), {}),
             payload,
             std::nullopt,
             [](const AgentTarget&) {},
             [] {},
             {},
             nullptr,
             [] {}},
            {tips, ColorScheme::light, pickerDetail(payload, nullptr, payload.summary(desktop.videoProbe())),
             [](const AgentTarget&) { return true; }, [](const AgentTarget&) { return QImage(); }});
    };
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        desktop.appearance().setApplicationScheme(scheme);
        AgentStep step(withPicker);
        step.resize(1040, 680);
        step.show();
        QApplication::processEvents();
        EXPECT_TRUE(step.grab().save(folder.filePath(
            QStringLiteral("agent-picker-%1.png")
                .arg(scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark")))));
    }
}

} // namespace
