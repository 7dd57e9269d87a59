#include "hub/dictation_key/hold_to_dictate_group.h"

#include "hub/settings/line_text.h"
#include "hub/tinted_label.h"
#include "input/hold_key_events.h"
#include "input/hold_to_dictate.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/styled_button.h"
#include "panels/dropdown/dropdown.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QVBoxLayout>

namespace quorvel {

namespace {

constexpr qreal keyListWidth = 300;

bool isKeyEvent(const QEvent* event)
{
    const auto type = event->type();
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride;
}

} // namespace

HoldToDictateGroup::HoldToDictateGroup(Preferences& preferences, HoldToDictate& trigger, DropdownList& dropdowns,
                                       Screens& screens, QWidget* parent)
    : QWidget(parent)
    , preferences(preferences)
    , model(preferences, [&trigger](bool paused) { trigger.setPaused(paused); })
    , dropdowns(dropdowns)
    , screens(screens)
    , holder(new QVBoxLayout(this))
{
    holder->setContentsMargins(0, 0, 0, 0);
    connect(&model, &DictationKeyRecorder::changed, this, &HoldToDictateGroup::rebuild);
    for (auto changed : {&Preferences::holdToDictateKeyChanged, &Preferences::dictationKeyTogglesChanged,
                         &Preferences::holdToDictateDelayChanged})
        connect(&preferences, changed, this, &HoldToDictateGroup::rebuild);
    rebuild();
}

HoldToDictateGroup::~HoldToDictateGroup()
{
    listen(false);
}

QWidget* HoldToDictateGroup::listRow(LineText* text, DropdownControl* list, QWidget* trailing)
{
    auto* row = new QWidget;
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    line->addWidget(text, 1);
    line->addWidget(list, 0, Qt::AlignVCenter);
    if (trailing)
        line->addWidget(trailing, 0, Qt::AlignVCenter);
    return row;
}

void HoldToDictateGroup::rebuild()
{
    listen(model.isListening());
    if (hiding) {
        // The window may be on its way out; the card is made again when it shows.
        stale = true;
        return;
    }
    stale = false;
    // The old card goes on the next turn: a list of it may be reporting its choice now.
    if (group) {
        group->hide();
        group->deleteLater();
    }
    group = new SettingsGroup(QStringLiteral("Dictation key"), model.note());
    const bool off = preferences.holdToDictateKey() == 0;

    const QString howTitle = localizedText(QStringLiteral("How it works"));
    howList = new Dropdown<bool>(dropdowns, screens,
                                 {{false, DropdownRow{localizedText(QStringLiteral("Hold to talk"))}},
                                  {true, DropdownRow{localizedText(QStringLiteral("Press to start and finish"))}}},
                                 preferences.dictationKeyToggles(), {howTitle, QString(), keyListWidth});
    howList->setEnabled(!off);
    howList->setOnChoose([this](bool toggles) { model.setToggles(toggles); });
    group->addRow(listRow(new LineText(howTitle, model.howItWorksDetail()), howList));

    const QString keyTitle = localizedText(QStringLiteral("Key"));
    QList<DropdownItem<int>> keyItems;
    for (const int code : DictationKeyRecorder::keyChoices())
        keyItems.append({code, DropdownRow{localizedText(holdKeyName(code).value_or(QString()))}});
    keyItems.append({DictationKeyRecorder::pressAKey, DropdownRow{localizedText(QStringLiteral("Press a key…"))}});
    keys = new Dropdown<int>(dropdowns, screens, std::move(keyItems), model.shownKey(),
                             {keyTitle, QString(), keyListWidth});
    keys->setOnChoose([this](int key) { model.setKey(key); });
    cancel = nullptr;
    if (model.isListening()) {
        auto* button = new StyledButton(QuietButton{}, localizedText(QStringLiteral("Cancel")));
        connect(button, &QAbstractButton::clicked, this, [this] { model.stopListening(false); });
        cancel = button;
    }
    keyLine = new LineText(keyTitle, model.keyDetail());
    group->addRow(listRow(keyLine, keys, cancel));

    problem = nullptr;
    if (model.problem()) {
        problem = problemLabel(bindOneLetterWords(*model.problem()));
        group->addRow(problem);
    }

    holdFor = nullptr;
    if (!preferences.dictationKeyToggles()) {
        const QString holdTitle = localizedText(QStringLiteral("Hold for"));
        QList<DropdownItem<double>> delays;
        for (const auto& choice : DictationKeyRecorder::delayChoices())
            delays.append({choice.seconds, DropdownRow{localizedText(choice.title)}});
        holdFor = new Dropdown<double>(dropdowns, screens, std::move(delays), preferences.holdToDictateDelay(),
                                       {holdTitle, QString(), keyListWidth});
        holdFor->setEnabled(!off);
        holdFor->setOnChoose([this](double seconds) { model.setDelay(seconds); });
        group->addRow(
            listRow(new LineText(holdTitle,
                                 localizedText(QStringLiteral(
                                     "How long before listening starts. Longer leaves more room for shortcuts."))),
                    holdFor));
    }
    holder->addWidget(group);
}

void HoldToDictateGroup::listen(bool on)
{
    if (on == filtering)
        return;
    filtering = on;
    if (on)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
}

bool HoldToDictateGroup::eventFilter(QObject* watched, QEvent* event)
{
    if (!filtering || !isKeyEvent(event))
        return QWidget::eventFilter(watched, event);
    // Every key of our windows is the recorder's while it listens; nothing else sees it.
    event->accept();
    if (event->type() != QEvent::ShortcutOverride)
        if (const auto recorded = recordedKeyEvent(*static_cast<QKeyEvent*>(event)))
            model.handle(*recorded);
    return true;
}

void HoldToDictateGroup::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    hiding = true;
    model.stopListening(false);
    hiding = false;
}

void HoldToDictateGroup::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale)
        rebuild();
}

} // namespace quorvel
