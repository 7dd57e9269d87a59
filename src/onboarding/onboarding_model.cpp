#include "onboarding/onboarding_model.h"

#include "model/settings/preferences.h"
#include "onboarding/permission_cards.h"
#include "platform/defaults.h"

namespace quorvel {

void PracticeHooks::clearAll() const
{
    if (setPractising)
        setPractising(false);
    if (clearPracticeHandler)
        clearPracticeHandler();
    if (clearListener)
        clearListener();
}

OnboardingModel::OnboardingModel(Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , current(restoredStep(this->services.defaults.text(onboardingStepKey)))
    , wasReopened(current == OnboardingStep::permissions)
    , customizing(!this->services.preferences.isAtDefaults())
{
    // A setup restored at the practice step starts practising at once.
    applyPracticeMode();
}

void OnboardingModel::setStep(OnboardingStep step)
{
    current = step;
    services.defaults.set(onboardingStepKey, rawValue(step));
    applyPracticeMode();
    if (services.track)
        services.track(QStringLiteral("onboarding_step"), {{QStringLiteral("step"), rawValue(step)}});
    Q_EMIT stepChanged(step);
}

QList<OnboardingStep> OnboardingModel::visibleSteps() const
{
    QList<OnboardingStep> steps;
    for (const OnboardingStep step : allCases<OnboardingStep>())
        if (step != OnboardingStep::permissions || current == OnboardingStep::permissions ||
            anyNeededPermissionMissing())
            steps.append(step);
    return steps;
}

void OnboardingModel::next()
{
    const QList<OnboardingStep> steps = visibleSteps();
    const qsizetype at = steps.indexOf(current);
    if (at >= 0 && at + 1 < steps.size())
        setStep(steps[at + 1]);
}

void OnboardingModel::back()
{
    const QList<OnboardingStep> steps = visibleSteps();
    const qsizetype at = steps.indexOf(current);
    if (at > 0)
        setStep(steps[at - 1]);
}

void OnboardingModel::setCustomizingLook(bool on)
{
    if (customizing == on)
        return;
    customizing = on;
    Q_EMIT customizingLookChanged(on);
}

bool OnboardingModel::anyNeededPermissionMissing() const
{
    for (const PermissionCard card : neededPermissionCards(services.preferences.features()))
        if (!isGranted(card, services.permissions))
            return true;
    return false;
}

void OnboardingModel::applyPracticeMode() const
{
    const bool practising = current == OnboardingStep::practice;
    if (services.practice.setPractising)
        services.practice.setPractising(practising);
    if (!practising && services.practice.clearPracticeHandler)
        services.practice.clearPracticeHandler();
    if (services.practice.clearListener)
        services.practice.clearListener();
}

} // namespace quorvel
