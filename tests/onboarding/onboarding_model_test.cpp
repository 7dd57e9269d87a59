#include "onboarding/onboarding_model.h"
#include "onboarding_fixture.h"
#include "platform/defaults.h"

#include <gtest/gtest.h>

namespace {

using namespace quorvel;
using quorvel::test::OnboardingTest;

using OnboardingModelTest = OnboardingTest;

const QString savedStepKey = QStringLiteral("onboardingStep");

TEST_F(OnboardingModelTest, resumesAtTheSavedStepWithoutSavingOrNotingAnything)
{
    struct Case {
        std::optional<QString> saved;
        OnboardingStep step;
    };
    const Case cases[] = {
        {std::nullopt, OnboardingStep::welcome},
        {QStringLiteral("bogus"), OnboardingStep::welcome},
        {QStringLiteral("Practice"), OnboardingStep::welcome},
        {QStringLiteral("features"), OnboardingStep::welcome},
        {QStringLiteral("shortcuts"), OnboardingStep::practice},
        {QStringLiteral("voice"), OnboardingStep::look},
        {QStringLiteral("welcome"), OnboardingStep::welcome},
        {QStringLiteral("permissions"), OnboardingStep::permissions},
        {QStringLiteral("agent"), OnboardingStep::agent},
        {QStringLiteral("practice"), OnboardingStep::practice},
        {QStringLiteral("look"), OnboardingStep::look},
        {QStringLiteral("done"), OnboardingStep::done},
    };
    for (const Case& entry : cases) {
        SCOPED_TRACE(entry.saved.value_or(QStringLiteral("<absent>")).toStdString());
        if (entry.saved)
            desktop.defaults().set(savedStepKey, *entry.saved);
        else
            desktop.defaults().remove(savedStepKey);
        practising = false;
        const auto model = makeModel();
        EXPECT_EQ(model->step(), entry.step);
        EXPECT_EQ(model->reopened(), entry.step == OnboardingStep::permissions);
        EXPECT_EQ(practising, entry.step == OnboardingStep::practice) << "practising follows the restored step";
        EXPECT_EQ(desktop.defaults().text(savedStepKey), entry.saved) << "creation saves nothing";
        EXPECT_TRUE(notes.isEmpty()) << "creation notes nothing";
    }
}

TEST_F(OnboardingModelTest, theLookStepStartsCustomisedOnlyWhenTheLookWasChanged)
{
    EXPECT_FALSE(makeModel()->customizingLook());
    preferences.setShowInDock(true);
    EXPECT_TRUE(makeModel()->customizingLook());
}

TEST_F(OnboardingModelTest, nextAndBackWalkTheVisibleStepsAndSaveAndNoteEveryMove)
{
    const auto model = makeModel();
    const QList<OnboardingStep> all = {OnboardingStep::welcome,  OnboardingStep::permissions, OnboardingStep::agent,
                                       OnboardingStep::practice, OnboardingStep::look,        OnboardingStep::done};
    ASSERT_EQ(model->visibleSteps(), all) << "nothing is granted yet";

    model->back();
    EXPECT_EQ(model->step(), OnboardingStep::welcome) << "nothing before the first step";
    EXPECT_TRUE(notes.isEmpty());

    QStringList walked;
    for (int i = 0; i < 6; ++i) {
        model->next();
        walked.append(rawValue(model->step()));
    }
    EXPECT_EQ(walked,
              QStringList({QStringLiteral("permissions"), QStringLiteral("agent"), QStringLiteral("practice"),
                           QStringLiteral("look"), QStringLiteral("done"), QStringLiteral("done")}))
        << "Next does nothing on the last step";
    model->back();
    EXPECT_EQ(model->step(), OnboardingStep::look);

    // One note per move, none for the moves that did not happen, each naming its step.
    QStringList noted;
    for (const auto& note : notes) {
        EXPECT_EQ(note.event, QStringLiteral("onboarding_step"));
        noted.append(note.properties.value(QStringLiteral("step")).toString());
    }
    EXPECT_EQ(noted,
              QStringList({QStringLiteral("permissions"), QStringLiteral("agent"), QStringLiteral("practice"),
                           QStringLiteral("look"), QStringLiteral("done"), QStringLiteral("look")}));
    EXPECT_EQ(desktop.defaults().text(savedStepKey), QStringLiteral("look"));
}

TEST_F(OnboardingModelTest, thePermissionsStepShowsOnlyWhileANeededPermissionIsMissingOrItIsTheStepShown)
{
    struct Case {
        FeatureSet features;
        bool screenGranted;
        bool accessibilityGranted;
        OnboardingStep afterWelcome;
    };
    const Case cases[] = {
        {{Feature::text}, false, true, OnboardingStep::agent},
        {{Feature::text}, false, false, OnboardingStep::permissions},
        {{Feature::screenshots}, false, true, OnboardingStep::permissions},
        {{Feature::recordings}, true, true, OnboardingStep::agent},
        {{Feature::voice, Feature::pages}, false, true, OnboardingStep::agent},
    };
    for (const Case& entry : cases) {
        preferences.setFeatures(entry.features);
        desktop.privacy().setStatus(Permissions::Pane::screen,
                                    entry.screenGranted ? Permissions::Status::granted : Permissions::Status::denied);
        desktop.privacy().setStatus(Permissions::Pane::accessibility,
                                    entry.accessibilityGranted ? Permissions::Status::granted
                                                               : Permissions::Status::denied);
        desktop.defaults().remove(savedStepKey);
        const auto model = makeModel();
        model->next();
        EXPECT_EQ(model->step(), entry.afterWelcome) << rawValues(entry.features).join(QLatin1Char(',')).toStdString();
        model->back();
        EXPECT_EQ(model->step(), OnboardingStep::welcome);
    }
}

TEST_F(OnboardingModelTest, aSetupReopenedOnThePermissionsStepKeepsItUntilItMovesOn)
{
    grantEverything();
    desktop.defaults().set(savedStepKey, QStringLiteral("permissions"));
    const auto model = makeModel();
    EXPECT_TRUE(model->reopened());
    EXPECT_EQ(model->visibleSteps().size(), 6) << "the current step is always shown";

    model->next();
    EXPECT_EQ(model->step(), OnboardingStep::agent);
    EXPECT_EQ(model->visibleSteps().size(), 5);
    model->back();
    EXPECT_EQ(model->step(), OnboardingStep::welcome);

    // A permission taken away meanwhile brings the step back.
    desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::denied);
    model->next();
    EXPECT_EQ(model->step(), OnboardingStep::permissions);
}

TEST_F(OnboardingModelTest, practisingFollowsThePracticeStepAndLeavingItClearsTheHandler)
{
    grantEverything();
    const auto model = makeModel();
    model->setStep(OnboardingStep::agent);
    const int clearedBefore = handlerClears;
    model->next();
    EXPECT_EQ(model->step(), OnboardingStep::practice);
    EXPECT_TRUE(practising);
    EXPECT_EQ(handlerClears, clearedBefore) << "entering the practice leaves its handler alone";

    for (const bool forward : {true, false}) {
        model->setStep(OnboardingStep::practice);
        practising = true;
        const int handlersBefore = handlerClears;
        const int listenersBefore = listenerClears;
        forward ? model->next() : model->back();
        EXPECT_FALSE(practising);
        EXPECT_EQ(handlerClears, handlersBefore + 1);
        EXPECT_EQ(listenerClears, listenersBefore + 1) << "every change clears the listener";
    }
}

} // namespace
