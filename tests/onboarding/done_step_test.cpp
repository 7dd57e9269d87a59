#include "onboarding/done_step.h"
#include "input/hotkey_center.h"
#include "onboarding/setup_frame.h"
#include "onboarding_fixture.h"
#include "panels/controls/keycap.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using quorvel::test::OnboardingTest;

using DoneStepTest = OnboardingTest;

QStringList capTexts(const DoneStep& step)
{
    QStringList texts;
    for (const Keycap* cap : step.keycaps())
        texts.append(cap->face().text);
    return texts;
}

TEST_F(DoneStepTest, theSubtitleAndKeyCapsFollowTheShortcutsAsTheyChange)
{
    const auto model = makeModel();
    model->setStep(OnboardingStep::done);
    DoneStep step(context(*model));
    EXPECT_EQ(step.frame().nextButton()->text(), QStringLiteral("Open Quorvel"));
    EXPECT_EQ(capTexts(step), QStringList({QStringLiteral("Ctrl+Shift+1"), QStringLiteral("Ctrl+Shift+2")}));
    EXPECT_EQ(doneSubtitle(hotkeys, desktop.keyboard()),
              QStringLiteral("Press Ctrl+Shift+1 in any app to send something."));

    ASSERT_FALSE(hotkeys.setShortcut(Shortcut{1, modifierMask::command | modifierMask::option}, AppAction::screenshot));
    EXPECT_EQ(capTexts(step), QStringList({QStringLiteral("Ctrl+Shift+1"), QStringLiteral("Ctrl+Alt+S")}));
    EXPECT_EQ(doneSubtitle(hotkeys, desktop.keyboard()),
              QStringLiteral("Press Ctrl+Shift+1 in any app to send something."))
        << "only the Send list's shortcut decides the subtitle";

    ASSERT_FALSE(hotkeys.setShortcut(std::nullopt, AppAction::palette));
    EXPECT_EQ(capTexts(step), QStringList({QStringLiteral("None"), QStringLiteral("Ctrl+Alt+S")}));
    EXPECT_EQ(doneSubtitle(hotkeys, desktop.keyboard()),
              QStringLiteral("Click Quorvel's icon in the tray to send something."));
}

TEST_F(DoneStepTest, openQuorvelFinishesTheSetupAndBackReturnsToTheLook)
{
    grantEverything();
    const auto model = makeModel();
    model->setStep(OnboardingStep::done);
    DoneStep step(context(*model));
    step.frame().nextButton()->click();
    EXPECT_EQ(finishes, 1);
    EXPECT_EQ(model->step(), OnboardingStep::done) << "finishing is the step's own action";
    step.frame().backButton()->click();
    EXPECT_EQ(model->step(), OnboardingStep::look);
}

TEST(DoneStepClosing, theLastWordGoesOnTheKey)
{
    struct Case {
        QString text;
        ClosingWords words;
    };
    const Case cases[] = {
        {QStringLiteral("Start quorveling."), {QStringLiteral("Start"), QStringLiteral("quorveling.")}},
        {QStringLiteral("Fang  an   zu quorveln."), {QStringLiteral("Fang an zu"), QStringLiteral("quorveln.")}},
        {QStringLiteral("Quorveluj!"), {QString(), QStringLiteral("Quorveluj!")}},
        {QStringLiteral("   "), {}},
    };
    for (const Case& entry : cases)
        EXPECT_EQ(closingWords(entry.text), entry.words) << entry.text.toStdString();
}

} // namespace
