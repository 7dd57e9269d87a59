#pragma once

#include "model/settings/raw_value.h"

#include <QString>

#include <optional>

namespace quorvel {

// The steps of the setup, in their order.
enum class OnboardingStep { welcome, permissions, agent, practice, look, done };

template <> struct RawValues<OnboardingStep> {
    static constexpr std::array table{
        std::pair{OnboardingStep::welcome, std::string_view("welcome")},
        std::pair{OnboardingStep::permissions, std::string_view("permissions")},
        std::pair{OnboardingStep::agent, std::string_view("agent")},
        std::pair{OnboardingStep::practice, std::string_view("practice")},
        std::pair{OnboardingStep::look, std::string_view("look")},
        std::pair{OnboardingStep::done, std::string_view("done")},
    };
};

// Where the setup keeps the step it is at.
inline const QString onboardingStepKey = QStringLiteral("onboardingStep");

// The step a saved "onboardingStep" resumes at. Earlier versions saved three other words,
// which still lead to the step that took their place; anything unknown starts over.
OnboardingStep restoredStep(const std::optional<QString>& saved);

} // namespace quorvel
