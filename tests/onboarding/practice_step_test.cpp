#include "onboarding/practice_step.h"
#include "hub/settings/shortcut_field.h"
#include "hub/settings/shortcut_recorder.h"
#include "hub/settings/shortcut_row.h"
#include "onboarding/paste_loop.h"
#include "onboarding/setup_frame.h"
#include "onboarding_fixture.h"
#include "panels/bundled_fonts.h"
#include "platform/key_codes.h"

#include <QBuffer>
#include <QDir>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using quorvel::test::OnboardingTest;

class PracticeStepTest : public OnboardingTest {
protected:
    std::unique_ptr<OnboardingModel> model = makeModel();
    bool sendListOpen = false;
    bool selectorOpen = false;
    std::function<void(const Payload&)> handler;
    int handlerSets = 0;

    SetupContext practiceContext()
    {
        SetupContext made = context(*model);
        made.practice.sendListOpen = [this] { return sendListOpen; };
        made.practice.selectorOpen = [this] { return selectorOpen; };
        made.practice.setHandler = [this](std::function<void(const Payload&)> set) {
            handler = std::move(set);
            ++handlerSets;
        };
        return made;
    }
};

TEST_F(PracticeStepTest, aFirstSendWalksTheStagesAndLandsInTheBox)
{
    preferences.setFeatures({Feature::screenshots});
    model->setStep(OnboardingStep::practice);
    PracticeStep step(practiceContext());
    ASSERT_TRUE(handler);
    ASSERT_TRUE(hotkeys.observer);
    EXPECT_EQ(step.stageTitle(), QStringLiteral("Press Ctrl+Shift+1 now."));
    EXPECT_EQ(step.frame().nextButton()->text(), QStringLiteral("Skip for now"));

    hotkeys.observer(AppAction::palette);
    EXPECT_TRUE(step.isFiring());
    advance(PracticeStep::firingFor);
    EXPECT_FALSE(step.isFiring());

    sendListOpen = true;
    advance(PracticeStep::pollEvery);
    EXPECT_EQ(step.progress().stage(), PracticeStage::letter);
    EXPECT_EQ(step.stageTitle(), QStringLiteral("Now press S."));
    sendListOpen = false;
    selectorOpen = true;
    advance(PracticeStep::pollEvery);
    EXPECT_EQ(step.progress().stage(), PracticeStage::drag);

    selectorOpen = false;
    handler(Payload::Text{QStringLiteral("Payment step lost 6 971 people.")});
    EXPECT_EQ(step.progress().stage(), PracticeStage::done);
    EXPECT_EQ(step.frame().nextButton()->text(), QStringLiteral("Continue"));
    advance(std::chrono::seconds(3));
    EXPECT_EQ(step.progress().stage(), PracticeStage::done) << "done sticks";
    EXPECT_EQ(step.stageHint(), QStringLiteral("You press Enter when you're ready. We're not touching that one."));
    preferences.setAfterPaste(AfterPaste::pasteAndSend);
    EXPECT_EQ(step.stageHint(), QStringLiteral("Quorvel presses Enter for you, as you set in Settings."));
}

TEST_F(PracticeStepTest, afterLeavingEveryPracticeHookIsClear)
{
    model->setStep(OnboardingStep::practice);
    EXPECT_TRUE(practising);
    {
        PracticeStep step(practiceContext());
        EXPECT_TRUE(handler);
        model->setStep(OnboardingStep::look);
    }
    EXPECT_FALSE(practising);
    EXPECT_FALSE(handler);
    EXPECT_FALSE(hotkeys.observer);
    advance(std::chrono::seconds(1)); // no poll is left behind
}

TEST_F(PracticeStepTest, aSendListShortcutTheDesktopRefusedCanBeRecordedAgainInTheStep)
{
    desktop.hotKeyRegistry().holdElsewhere(18, modifierMask::command | modifierMask::shift);
    hotkeys.installHandler();
    hotkeys.registerAll();
    ShortcutRecorder recorder(hotkeys);
    SetupContext made = practiceContext();
    made.recorder = &recorder;
    model->setStep(OnboardingStep::practice);
    PracticeStep step(made);
    step.show();
    ShortcutRow* row = step.shortcutRow();
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->parentWidget()->isHidden()) << "shown while the desktop refuses the shortcut";
    EXPECT_TRUE(row->messageText().isEmpty()) << "the step shows the problem above the row, not twice";

    row->field()->toggle();
    for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // The key "5" by its place on the keyboard, as the X server reports it.
        QKeyEvent key(type, Qt::Key_5, Qt::ControlModifier | Qt::AltModifier, *evdevCodeForKeyCode(23) + 8, 0, 0);
        QCoreApplication::sendEvent(&step, &key);
    }
    EXPECT_EQ(hotkeys.shortcuts().value(AppAction::palette),
              (Shortcut{23, modifierMask::command | modifierMask::option}));
    EXPECT_TRUE(row->parentWidget()->isHidden()) << "gone once the new shortcut is registered";
    EXPECT_TRUE(desktop.hotKeyRegistry().press(23, modifierMask::command | modifierMask::option));
}

// A picture of the step once a capture landed, for a person to look at.
TEST_F(PracticeStepTest, pictureOfACaptureInTheBox)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    preferences.setFeatures({Feature::screenshots});
    model->setStep(OnboardingStep::practice);
    PracticeStep step(practiceContext());
    step.resize(1040, 680);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    practiceScreenPicture().copy(QRect(200, 300, 700, 400)).save(&buffer, "PNG");
    handler(Payload::Image{png, QSizeF(700, 400), std::nullopt});
    EXPECT_TRUE(step.grab().toImage().save(folder.filePath(QStringLiteral("practice-captured.png"))));
}

TEST(PracticeRows, theLetterAndRowsFollowTheScreenshotsFeature)
{
    const QString keys = QStringLiteral("Ctrl+Shift+1");
    EXPECT_EQ(practiceRows({Feature::screenshots, Feature::text}, keys),
              (QList<PracticeRow>{{PracticeStage::shortcut, QStringLiteral("Press Ctrl+Shift+1")},
                                  {PracticeStage::letter, QStringLiteral("Press S for an area of the screen")},
                                  {PracticeStage::drag, QStringLiteral("Drag over the chart")}}));
    EXPECT_EQ(practiceLetter({Feature::screenshots}), QStringLiteral("S"));
    EXPECT_EQ(practiceRows({Feature::text}, keys),
              (QList<PracticeRow>{{PracticeStage::shortcut, QStringLiteral("Press Ctrl+Shift+1")},
                                  {PracticeStage::letter, QStringLiteral("Press V for the clipboard")}}));
    EXPECT_EQ(practiceLetter({Feature::text}), QStringLiteral("V"));
}

} // namespace
