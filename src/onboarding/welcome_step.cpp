#include "onboarding/welcome_step.h"

#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "onboarding/paste_loop.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_style.h"

#include <QVBoxLayout>

namespace quorvel {

namespace {

QString symbolOf(Feature feature)
{
    switch (feature) {
    case Feature::screenshots:
        return QStringLiteral("viewfinder");
    case Feature::recordings:
        return QStringLiteral("record.circle");
    case Feature::text:
        return QStringLiteral("text.cursor");
    case Feature::pages:
        return QStringLiteral("link");
    case Feature::files:
        return QStringLiteral("doc");
    case Feature::voice:
        return QStringLiteral("mic");
    }
    return {};
}

} // namespace

WelcomeStep::WelcomeStep(const SetupContext& context, QWidget* parent)
    : QWidget(parent)
    , preferences(context.preferences)
{
    auto* list = new QWidget;
    auto* stack = new QVBoxLayout(list);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(6);
    for (const Feature feature : allCases<Feature>()) {
        auto* row = new OptionRow({title(feature), std::nullopt, std::nullopt, preferences.features().contains(feature),
                                   false, symbolLead(symbolOf(feature), 15)},
                                  context.reduceMotion);
        connect(row, &QAbstractButton::clicked, this, [this, feature] { toggle(feature); });
        rows.insert(feature, row);
        stack->addWidget(row);
    }

    loop = new PasteLoop(context.scheduler, false, context.reduceMotion);
    split = new Split(context.model,
                      {localizedText(QStringLiteral("Send ")),
                       localizedText(QStringLiteral("anything")),
                       localizedText(QStringLiteral("to your AI.")),
                       localizedText(QStringLiteral("Pick what you'll send. Quorvel only asks for what these need.")),
                       localizedText(QStringLiteral("Continue")),
                       false,
                       !preferences.features().isEmpty(),
                       {},
                       setupColor::sand(),
                       list,
                       loop});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    connect(&preferences, &Preferences::featuresChanged, this, &WelcomeStep::showFeatures);
}

void WelcomeStep::toggle(Feature feature)
{
    FeatureSet features = preferences.features();
    if (features.contains(feature))
        features.remove(feature);
    else
        features.insert(feature);
    // The store writes the set at once.
    preferences.setFeatures(features);
}

void WelcomeStep::showFeatures()
{
    const FeatureSet features = preferences.features();
    for (auto row = rows.begin(); row != rows.end(); ++row)
        row.value()->setOn(features.contains(row.key()));
    split->setNextEnabled(!features.isEmpty());
}

} // namespace quorvel
