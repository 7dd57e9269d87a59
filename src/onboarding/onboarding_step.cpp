#include "onboarding/onboarding_step.h"

namespace quorvel {

OnboardingStep restoredStep(const std::optional<QString>& saved)
{
    if (!saved)
        return OnboardingStep::welcome;
    if (*saved == QLatin1String("features"))
        return OnboardingStep::welcome;
    if (*saved == QLatin1String("shortcuts"))
        return OnboardingStep::practice;
    if (*saved == QLatin1String("voice"))
        return OnboardingStep::look;
    return fromRawValue<OnboardingStep>(*saved).value_or(OnboardingStep::welcome);
}

} // namespace quorvel
