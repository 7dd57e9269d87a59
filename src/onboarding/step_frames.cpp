#include "onboarding/step_frames.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "onboarding/onboarding_model.h"
#include "onboarding/permission_cards.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_style.h"

namespace quorvel {

namespace {

Split::Fields framed(const char* plain, const char* selected, const QString& subtitle, QColor field)
{
    Split::Fields fields;
    fields.titlePlain = localizedText(QString::fromUtf8(plain));
    fields.titleSelected = localizedText(QString::fromUtf8(selected));
    fields.subtitle = subtitle;
    fields.nextTitle = localizedText(QStringLiteral("Continue"));
    fields.field = field;
    return fields;
}

bool nothingMissing(const SetupContext& context)
{
    for (const PermissionCard card : neededPermissionCards(context.preferences.features()))
        if (!isGranted(card, context.permissions))
            return false;
    return true;
}

} // namespace

QWidget* makeStepFrame(OnboardingStep step, const SetupContext& context)
{
    Split::Fields fields;
    switch (step) {
    case OnboardingStep::permissions:
        fields = framed("Let Quorvel see and ", "paste",
                        localizedText(QStringLiteral("Quorvel uses these only when you press a shortcut.")),
                        setupColor::linen());
        fields.nextEnabled = nothingMissing(context);
        break;
    case OnboardingStep::agent:
        fields = framed("Where should it ", "go?", localizedText(QStringLiteral("Pick the apps you send to.")),
                        setupColor::sand());
        break;
    case OnboardingStep::practice:
        fields = framed("Now ", "try it",
                        localizedText(QStringLiteral(
                            "One shortcut, one letter. What you capture lands in the message box on the right.")),
                        setupColor::sand());
        fields.nextTitle = localizedText(QStringLiteral("Skip for now"));
        fields.nextQuiet = true;
        break;
    case OnboardingStep::look:
        fields =
            framed("Make it ", "yours",
                   localizedText(context.model.customizingLook()
                                     ? QStringLiteral("Changes apply straight away. This window always stays light.")
                                     : QStringLiteral(
                                           "Quorvel is ready as it is. You can change any of this later in Settings.")),
                   setupColor::linen());
        break;
    case OnboardingStep::welcome:
    case OnboardingStep::done:
        return nullptr;
    }
    return new Split(context.model, std::move(fields));
}

} // namespace quorvel
