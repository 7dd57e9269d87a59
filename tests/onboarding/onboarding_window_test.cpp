#include "onboarding/onboarding_window.h"
#include "onboarding/done_step.h"
#include "onboarding/onboarding_view.h"
#include "onboarding/setup_frame.h"
#include "onboarding_fixture.h"
#include "panels/bundled_fonts.h"
#include "panels/paint.h"
#include "platform/defaults.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>

namespace {

using namespace quorvel;
using quorvel::test::OnboardingTest;

const QString finishedKey = QStringLiteral("hasFinishedOnboarding");
const QString stepKey = QStringLiteral("onboardingStep");

class OnboardingWindowTest : public OnboardingTest {
protected:
    OnboardingWindow::Hooks hooks()
    {
        OnboardingWindow::Hooks made;
        made.track = tracker();
        made.practice = practiceHooks();
        made.showHome = [this] { ++homeShown; };
        made.usualAgentLabel = [this] { return agentLabel; };
        made.reduceMotion = [this] { return reduceMotion; };
        return made;
    }

    OnboardingWindow setup{{desktop.defaults(), preferences, hotkeys, desktop.keyboard(), desktop.privacy(),
                            desktop.scheduler(), &agents, &agentTargets},
                           hooks()};
    int homeShown = 0;
    std::optional<QString> agentLabel;
    bool reduceMotion = false;
};

TEST_F(OnboardingWindowTest, opensLightAndCentredAtItsSizeAndShowsTheSameSetupAgain)
{
    desktop.appearance().setApplicationScheme(ColorScheme::dark);
    setup.show();
    QWidget* window = setup.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->size(), OnboardingView::contentSize);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Set up Quorvel"));
    EXPECT_EQ(appearanceOf(window), ColorScheme::light) << "the setup is light whatever the theme";
    EXPECT_EQ(setup.model()->step(), OnboardingStep::welcome);

    setup.model()->setStep(OnboardingStep::agent);
    const OnboardingModel* model = setup.model();
    setup.show();
    EXPECT_EQ(setup.window(), window);
    EXPECT_EQ(setup.model(), model);
    EXPECT_EQ(setup.model()->step(), OnboardingStep::agent);
}

TEST_F(OnboardingWindowTest, finishingNotesTheChoiceStoresTheKeysAndOpensHome)
{
    struct Case {
        FeatureSet features;
        std::optional<QString> agent;
        QString notedFeatures;
        QString notedAgent;
    };
    const Case cases[] = {
        {{Feature::voice, Feature::text, Feature::screenshots},
         std::nullopt,
         QStringLiteral("screenshots,text,voice"),
         QStringLiteral("none")},
        {{}, QStringLiteral("Claude"), QString(), QStringLiteral("Claude")},
        {allFeatures(), QStringLiteral("other"), QStringLiteral("files,pages,recordings,screenshots,text,voice"),
         QStringLiteral("other")},
    };
    for (const Case& entry : cases) {
        preferences.setFeatures(entry.features);
        agentLabel = entry.agent;
        notes.clear();
        const int homeBefore = homeShown;
        setup.show();
        setup.model()->setStep(OnboardingStep::done);
        QPointer<QWidget> window = setup.window();
        auto* done = qobject_cast<DoneStep*>(window->findChild<DoneStep*>());
        ASSERT_NE(done, nullptr);
        done->frame().nextButton()->click();

        ASSERT_FALSE(notes.isEmpty());
        EXPECT_EQ(notes.last().event, QStringLiteral("onboarding_done"));
        EXPECT_EQ(notes.last().properties.value(QStringLiteral("features")).toString(), entry.notedFeatures);
        EXPECT_EQ(notes.last().properties.value(QStringLiteral("agent")).toString(), entry.notedAgent);
        EXPECT_EQ(desktop.defaults().boolean(finishedKey), true);
        EXPECT_FALSE(desktop.defaults().contains(stepKey));
        EXPECT_EQ(homeShown, homeBefore + 1);
        EXPECT_EQ(setup.window(), nullptr) << "the window is dropped";
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window.isNull());
    }
    setup.show();
    EXPECT_EQ(setup.model()->step(), OnboardingStep::welcome) << "a new setup after finishing";
}

TEST_F(OnboardingWindowTest, closingKeepsTheStepAndClearsThePracticeHooks)
{
    setup.show();
    setup.model()->setStep(OnboardingStep::practice);
    ASSERT_TRUE(practising);
    const int handlers = handlerClears;
    QWidget* window = setup.window();
    window->close();
    EXPECT_FALSE(practising);
    EXPECT_GT(handlerClears, handlers);
    EXPECT_EQ(desktop.defaults().text(stepKey), QStringLiteral("practice")) << "the next launch resumes here";
    EXPECT_NE(desktop.defaults().boolean(finishedKey), true);

    setup.show();
    EXPECT_EQ(setup.window(), window) << "the closed window is kept";
    EXPECT_EQ(setup.model()->step(), OnboardingStep::practice);
}

TEST_F(OnboardingWindowTest, startingOverReplacesAnOpenSetupWithANewOneAtTheFirstStep)
{
    desktop.defaults().set(finishedKey, true);
    setup.show();
    setup.model()->setStep(OnboardingStep::look);
    QPointer<QWidget> first = setup.window();

    setup.show(OnboardingWindow::Start::restart);
    EXPECT_NE(setup.window(), first.data());
    EXPECT_TRUE(setup.window()->isVisible());
    EXPECT_EQ(setup.model()->step(), OnboardingStep::welcome);
    EXPECT_FALSE(desktop.defaults().contains(stepKey));
    EXPECT_EQ(desktop.defaults().boolean(finishedKey), false);
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
}

// Pictures of every step for a person to look at: the window stays light under either
// theme of the application.
TEST_F(OnboardingWindowTest, picturesOfEveryStep)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR "/setup"));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    reduceMotion = true; // the paste loop shows its landed picture
    preferences.setFeatures({Feature::screenshots, Feature::text, Feature::voice});
    desktop.apps().install(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
    desktop.apps().install(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"));
    desktop.apps().install(QStringLiteral("ai.lmstudio"), QStringLiteral("LM Studio"));
    agents.start();
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        desktop.appearance().setApplicationScheme(scheme);
        setup.show(OnboardingWindow::Start::restart);
        for (const OnboardingStep step : allCases<OnboardingStep>()) {
            if (step != OnboardingStep::welcome)
                setup.model()->setStep(step);
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            const QImage shot = setup.window()->grab().toImage();
            EXPECT_TRUE(shot.save(folder.filePath(
                QStringLiteral("%1-%2.png")
                    .arg(rawValue(step),
                         scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark")))));
        }
    }
}

} // namespace
