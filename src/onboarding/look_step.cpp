#include "onboarding/look_step.h"

#include "hub/appearance/appearance_fields.h"
#include "hub/appearance/look_preview.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "onboarding/fading_scroll.h"
#include "onboarding/onboarding_model.h"
#include "onboarding/setup_controls.h"
#include "onboarding/setup_frame.h"
#include "onboarding/setup_style.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/switch_row.h"
#include "panels/dropdown/dropdown.h"
#include "panels/typeface.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr qreal fieldsFade = 28;
constexpr int fieldsFadeIn = 200; // milliseconds
constexpr SettingsGroupMetrics fieldMetrics{44, 10, 14};

QString subtitleFor(bool customizing)
{
    return localizedText(
        customizing ? QStringLiteral("Changes apply straight away. This window always stays light.")
                    : QStringLiteral("Quorvel is ready as it is. You can change any of this later in Settings."));
}

} // namespace

LookStep::LookStep(const SetupContext& context, QWidget* parent)
    : QWidget(parent)
    , context(context)
    , preferences(context.preferences)
{
    auto* left = new QWidget;
    // The custom fields take the column's height under the two choices.
    left->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    column = new QVBoxLayout(left);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    const bool customizing = context.model.customizingLook();
    defaultChoice = new OptionRow({}, context.reduceMotion);
    customizeChoice = new OptionRow({}, context.reduceMotion);
    column->addWidget(defaultChoice);
    column->addWidget(customizeChoice);
    column->addStretch(1);
    lookPreview = new LookPreview(preferences);
    lookPreview->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);

    split = new Split(context.model,
                      {localizedText(QStringLiteral("Make it ")),
                       localizedText(QStringLiteral("yours")),
                       QString(),
                       subtitleFor(customizing),
                       localizedText(QStringLiteral("Continue")),
                       false,
                       true,
                       {},
                       setupColor::linen(),
                       left,
                       lookPreview});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(split);

    showChoice();
    showFields();
    connect(&context.model, &OnboardingModel::customizingLookChanged, this, [this] {
        showChoice();
        showFields();
    });
    connect(&preferences, &Preferences::featuresChanged, this, [this] {
        if (fields)
            showFields();
    });
}

void LookStep::showChoice()
{
    const bool customizing = context.model.customizingLook();
    split->setSubtitle(subtitleFor(customizing));
    // The details show only while nothing is customised: the rows are made again with them.
    auto* madeDefault = new OptionRow(
        {localizedText(QStringLiteral("Default")),
         customizing ? std::nullopt
                     : std::optional(localizedText(
                           QStringLiteral("Light windows, a red selection frame, panels at the bottom right."))),
         localizedText(QStringLiteral("Recommended")), !customizing, true, symbolLead(QStringLiteral("sparkles"), 15)},
        context.reduceMotion);
    auto* madeCustomize =
        new OptionRow({localizedText(QStringLiteral("Customize")),
                       customizing ? std::nullopt
                                   : std::optional(localizedText(QStringLiteral(
                                         "Pick the theme, selection color, panels, tray icon and more."))),
                       std::nullopt, customizing, true, symbolLead(QStringLiteral("slider.horizontal.3"), 15)},
                      context.reduceMotion);
    delete column->replaceWidget(defaultChoice, madeDefault);
    delete column->replaceWidget(customizeChoice, madeCustomize);
    delete defaultChoice;
    delete customizeChoice;
    defaultChoice = madeDefault;
    customizeChoice = madeCustomize;
    connect(defaultChoice, &QAbstractButton::clicked, this, [this] {
        // Every time, also when nothing was customised: a setting changed elsewhere goes back too.
        preferences.restoreDefaults();
        context.model.setCustomizingLook(false);
    });
    connect(customizeChoice, &QAbstractButton::clicked, this, [this] { context.model.setCustomizingLook(true); });
}

void LookStep::showFields()
{
    const bool customizing = context.model.customizingLook();
    if (fields) {
        column->removeWidget(fields);
        column->setStretch(column->count() - 1, 1);
        fields->hide();
        fields->deleteLater();
        fields = nullptr;
        look = nullptr;
        previewRow = nullptr;
        dockRow = nullptr;
        sound = nullptr;
    }
    if (!customizing)
        return;
    fields = new FadingScroll(makeFields(), fieldsFade, setupColor::paper(), 0);
    column->insertWidget(2, fields, 1);
    // The fields take the height under the two choices; the space below them is for the
    // choices alone.
    column->setStretch(column->count() - 1, 0);
    if (!context.reduceMotion) {
        auto* opacity = new QGraphicsOpacityEffect(fields);
        fields->setGraphicsEffect(opacity);
        auto* fadeIn = new QPropertyAnimation(opacity, "opacity", fields);
        fadeIn->setDuration(fieldsFadeIn);
        fadeIn->setEasingCurve(setupEaseOut().curve);
        fadeIn->setStartValue(0.0);
        fadeIn->setEndValue(1.0);
        // The effect goes once the fields are in, so that their text stays crisp.
        connect(fadeIn, &QPropertyAnimation::finished, fields, [field = fields] { field->setGraphicsEffect(nullptr); });
        fadeIn->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

QWidget* LookStep::makeFields()
{
    auto* content = new QWidget;
    setSettingsGroupMetrics(content, fieldMetrics);
    auto* stack = new QVBoxLayout(content);
    stack->setContentsMargins(0, 6, 0, 24);
    stack->setSpacing(12);

    if (context.dropdowns && context.screens) {
        look = new AppearanceFields(preferences, *context.dropdowns, *context.screens);
        look->cardColumn()->setSpacing(12);
        stack->addWidget(look);
    }
    auto* behavior = new SettingsGroup(QStringLiteral("Behavior"));
    previewRow = new SwitchRow(localizedText(QStringLiteral("Preview screenshots before pasting")));
    previewRow->setFont(systemFont(14));
    previewRow->setChecked(preferences.previewOn(PreviewKind::screenshot));
    connect(previewRow, &QAbstractButton::toggled, this,
            [this](bool on) { preferences.setPreview(PreviewKind::screenshot, on); });
    behavior->addRow(previewRow);
    if (preferences.features().contains(Feature::recordings) && context.dropdowns && context.screens) {
        sound = makeSoundRow();
        behavior->addRow(sound);
    }
    dockRow = new SwitchRow(localizedText(QStringLiteral("Show in the task bar")));
    dockRow->setFont(systemFont(14));
    dockRow->setChecked(preferences.showInDock());
    connect(dockRow, &QAbstractButton::toggled, this, [this](bool on) { preferences.setShowInDock(on); });
    behavior->addRow(dockRow);
    stack->addWidget(behavior);
    stack->addStretch(1);
    return content;
}

QWidget* LookStep::makeSoundRow()
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    const QString name = localizedText(QStringLiteral("Sound in recordings"));
    auto* label = new QLabel(name);
    label->setFont(systemFont(14));
    line->addWidget(label);
    line->addStretch(1);
    QList<DropdownItem<RecordingSound>> items;
    for (const RecordingSound choice : {RecordingSound::off, RecordingSound::microphone, RecordingSound::computer})
        items.append({choice, DropdownRow{title(choice)}});
    auto* list = new Dropdown<RecordingSound>(*context.dropdowns, *context.screens, std::move(items),
                                              preferences.recordingSound(), {name, QString(), 300});
    list->setOnChoose([this](const RecordingSound& choice) { preferences.setRecordingSound(choice); });
    line->addWidget(list);
    return row;
}

} // namespace quorvel
