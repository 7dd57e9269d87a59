#pragma once

#include "onboarding/onboarding_step.h"
#include "onboarding/setup_context.h"

class QWidget;

namespace quorvel {

// The permissions, agent, practice and look steps as their frames alone: title, subtitle,
// buttons and field colour, so that the setup walks through every step in order. Their
// lists and pictures are not built yet.
QWidget* makeStepFrame(OnboardingStep step, const SetupContext& context);

} // namespace quorvel
