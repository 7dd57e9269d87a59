#include "hub/voice/voice_page.h"

#include "hub/settings/line_text.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/paint.h"
#include "panels/plain_label.h"
#include "panels/typeface.h"

#include <QLabel>
#include <QVBoxLayout>

namespace quorvel {

VoicePage::VoicePage(Services given, Groups groups, QWidget* parent)
    : QWidget(parent)
    , services(std::move(given))
    , voice(services.preferences, services.loader, services.defaultLocale)
{
    settingsPage = new SettingsPage(QStringLiteral("Voice"), SettingsPage::usualWidth);

    auto* language = new SettingsGroup(QStringLiteral("Language"));
    auto* rows = new QWidget;
    auto* stack = new QVBoxLayout(rows);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(8);
    languageHolder = new QWidget;
    auto* holder = new QVBoxLayout(languageHolder);
    holder->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(languageHolder);
    note = new LineText({});
    stack->addWidget(note);
    refusal = plainLabel({}, systemFont(12), Paint::signal.in(services.scheme));
    refusal->setWordWrap(true);
    stack->addWidget(refusal);
    language->addRow(rows);
    settingsPage->addContent(language);

    auto* dictation = new SettingsGroup(
        QStringLiteral("Dictation"),
        QStringLiteral("Your words go into the agent's message box as text. The message stays unsent."));
    if (groups.holdToDictate)
        dictation->addRow(groups.holdToDictate());
    settingsPage->addContent(dictation);

    auto* commands = new SettingsGroup(QStringLiteral("Voice commands"));
    commandsLine = new LineText(voice.commandsIntro(), VoiceModel::commandNames());
    commands->addRow(commandsLine);
    settingsPage->addContent(commands);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsPage);

    connect(&voice, &VoiceModel::changed, this, &VoicePage::showLoaded);
    showLoaded();
}

QWidget* VoicePage::languageRow()
{
    QList<DropdownItem<std::optional<QString>>> items;
    for (const VoiceModel::Entry& entry : voice.entries())
        items.append({entry.value, DropdownRow{entry.title}});
    Dropdown<std::optional<QString>>::Options options;
    options.label = localizedText(QStringLiteral("Language"));
    options.maxWidth = 300;
    options.width = 240;
    selector = new Dropdown<std::optional<QString>>(services.dropdowns.list, services.dropdowns.screens,
                                                    std::move(items), voice.selection(), std::move(options));
    selector->setOnChoose([this](const std::optional<QString>& chosen) { voice.choose(chosen); });
    auto* title =
        plainLabel(localizedText(QStringLiteral("Listen in")), systemFont(14), Paint::ink.in(services.scheme));
    return controlRow(title, {selector});
}

void VoicePage::showLoaded()
{
    // The list of languages may have changed: the row is made again with it.
    auto* holder = static_cast<QVBoxLayout*>(languageHolder->layout());
    if (QLayoutItem* old = holder->takeAt(0)) {
        old->widget()->hide();
        old->widget()->deleteLater();
        delete old;
    }
    holder->addWidget(languageRow());

    const VoiceModel::Note shown = voice.note();
    const bool refused = shown.kind == VoiceModel::Note::Kind::unavailable;
    note->setVisible(shown.kind != VoiceModel::Note::Kind::none && !refused);
    note->setTitle(shown.title);
    note->setDetail(shown.detail);
    refusal->setVisible(refused);
    refusal->setText(refused ? shown.title + QLatin1Char(' ') + shown.detail : QString());
    commandsLine->setTitle(voice.commandsIntro());
}

} // namespace quorvel
