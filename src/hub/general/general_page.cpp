#include "hub/general/general_page.h"

#include "hub/general/general_texts.h"
#include "hub/settings/line_text.h"
#include "hub/settings/private_details_group.h"
#include "model/history/history.h"
#include "model/localized_text.h"
#include "model/payloads/preview_kind.h"
#include "model/settings/preferences.h"
#include "panels/controls/settings_group.h"
#include "panels/controls/settings_page.h"
#include "panels/controls/styled_button.h"
#include "panels/controls/switch_row.h"

#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace quorvel {

GeneralPage::GeneralPage(Services given, Groups groups, QWidget* parent)
    : QWidget(parent)
    , services(std::move(given))
    , login(services.loginItems)
{
    Preferences& preferences = services.preferences;
    settingsPage = new SettingsPage(QStringLiteral("General"), SettingsPage::usualWidth);
    settingsPage->addContent(whereThingsGo());
    saveFolder = new SaveFolderGroup(services.saveFolder, services.revealFolder, services.home);
    settingsPage->addContent(saveFolder);
    afterPaste = new AfterPasteGroup(services.dropdowns,
                                     {[&preferences] { return preferences.afterPaste(); },
                                      [&preferences](AfterPaste choice) { preferences.setAfterPaste(choice); }});
    settingsPage->addContent(afterPaste);
    if (groups.prompts)
        settingsPage->addContent(groups.prompts());
    settingsPage->addContent(previewGroup());
    settingsPage->addContent(
        new PrivateDetailsGroup({[&preferences] { return preferences.hidePrivateDetails(); },
                                 [&preferences](bool on) { preferences.setHidePrivateDetails(on); }}));
    usage = new UsageGroup({[&preferences] { return preferences.shareUsage(); },
                            [&preferences](bool on) { preferences.setShareUsage(on); }},
                           services.usage);
    settingsPage->addContent(usage);
    settingsPage->addContent(recordingGroup());
    settingsPage->addContent(qualityGroup());
    settingsPage->addContent(historyGroup());
    settingsPage->addContent(systemGroup());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(settingsPage);
}

QWidget* GeneralPage::whereThingsGo()
{
    Preferences& preferences = services.preferences;
    auto* group = new SettingsGroup(QStringLiteral("Where things go"));
    askWhere = switchRow(
        localizedText(QStringLiteral("Ask where to send, each time")),
        localizedText(QStringLiteral("Shows a small list of your agents. Off sends to the agent you used last.")),
        preferences.askWhereToSend(), [&preferences](bool on) { preferences.setAskWhereToSend(on); });
    askInOther =
        switchRow(localizedText(QStringLiteral("Ask when you're in another agent")),
                  localizedText(QStringLiteral("Start a send from inside an agent that isn't the usual one, "
                                               "and Quorvel asks: paste right there, or where it usually "
                                               "goes.")),
                  preferences.askInOtherAgent(), [&preferences](bool on) { preferences.setAskInOtherAgent(on); });
    // Asking every time covers asking in another agent; the stored value stays.
    const auto follow = [this, &preferences] { askInOther->setEnabled(!preferences.askWhereToSend()); };
    follow();
    connect(&preferences, &Preferences::askWhereToSendChanged, this, follow);
    group->addRow(askWhere);
    group->addRow(askInOther);
    return group;
}

QWidget* GeneralPage::previewGroup()
{
    Preferences& preferences = services.preferences;
    auto* group = new SettingsGroup(QStringLiteral("Show a preview first"));
    for (const PreviewKind kind :
         {PreviewKind::screenshot, PreviewKind::video, PreviewKind::file, PreviewKind::dictation}) {
        auto* row = switchRow(groupTitle(kind), {}, preferences.previewOn(kind),
                              [&preferences, kind](bool on) { preferences.setPreview(kind, on); });
        previews.insert(int(kind), row);
        group->addRow(row);
    }
    return group;
}

QWidget* GeneralPage::recordingGroup()
{
    Preferences& preferences = services.preferences;
    auto* group = new SettingsGroup(QStringLiteral("Recording"));
    group->addRow(choiceRow<RecordingSound>(
        services.dropdowns, localizedText(QStringLiteral("Sound in recordings")), preferences.recordingSound(),
        [&preferences](RecordingSound sound) { preferences.setRecordingSound(sound); }));
    limitLabel = new LineText(recordingLimitTitle(preferences.maxRecordingMinutes()));
    limit = new QSpinBox;
    limit->setRange(shortestRecordingLimit, longestRecordingLimit);
    limit->setValue(preferences.maxRecordingMinutes());
    limit->setAccessibleName(localizedText(QStringLiteral("Minutes")));
    connect(limit, &QSpinBox::valueChanged, this, [this, &preferences](int minutes) {
        preferences.setMaxRecordingMinutes(minutes);
        limitLabel->setTitle(recordingLimitTitle(minutes));
    });
    group->addRow(controlRow(limitLabel, {limit}));
    return group;
}

QWidget* GeneralPage::qualityGroup()
{
    Preferences& preferences = services.preferences;
    auto* group = new SettingsGroup(QStringLiteral("Capture quality"),
                                    QStringLiteral("Sharper means bigger files and more work for your computer. If "
                                                   "things get slow while you record, go down a step."));
    group->addRow(choiceRow<ImageQuality>(
        services.dropdowns, localizedText(QStringLiteral("Screenshots")), preferences.imageQuality(),
        [&preferences](ImageQuality quality) { preferences.setImageQuality(quality); }));
    group->addRow(choiceRow<VideoQuality>(
        services.dropdowns, localizedText(QStringLiteral("Recordings")), preferences.videoQuality(),
        [&preferences](VideoQuality quality) { preferences.setVideoQuality(quality); }));
    return group;
}

QWidget* GeneralPage::historyGroup()
{
    Preferences& preferences = services.preferences;
    auto* group = new SettingsGroup(QStringLiteral("History"));
    group->addRow(switchRow(localizedText(QStringLiteral("Keep a history on this computer")),
                            localizedText(QStringLiteral("Kept for 7 days while Quorvel runs, then deleted. Off keeps "
                                                         "new captures for an hour or two, so your agent can read "
                                                         "them.")),
                            preferences.keepHistory(), [&preferences](bool on) { preferences.setKeepHistory(on); }));
    deleteAll = quietButton(localizedText(QStringLiteral("Delete")));
    connect(deleteAll, &QAbstractButton::clicked, this, [this] {
        if (services.confirmDelete && services.confirmDelete(this))
            services.history.clearAll();
    });
    group->addRow(
        controlRow(new LineText(localizedText(QStringLiteral("Delete all history and captures"))), {deleteAll}));
    return group;
}

QWidget* GeneralPage::systemGroup()
{
    Preferences& preferences = services.preferences;
    auto* group = new SettingsGroup(QStringLiteral("System"));
    group->addRow(switchRow(localizedText(QStringLiteral("Show in the task bar")), {}, preferences.showInDock(),
                            [&preferences](bool on) { preferences.setShowInDock(on); }));
    loginText = new LineText(localizedText(QStringLiteral("Open Quorvel at login")));
    loginRow = new SwitchRow(loginText);
    connect(loginRow, &QAbstractButton::toggled, this, [this](bool on) {
        if (!showingLogin)
            login.turn(on);
    });
    connect(&login, &LoginSwitch::changed, this, &GeneralPage::showLogin);
    showLogin();
    group->addRow(loginRow);
    return group;
}

void GeneralPage::showLogin()
{
    // Putting the switch back to the real state is no change the user made.
    showingLogin = true;
    loginRow->setChecked(login.isOn());
    showingLogin = false;
    loginText->setDetail(login.error().value_or(QString()));
}

bool confirmDeletingHistory(QWidget* page)
{
    QMessageBox box(QMessageBox::Warning, localizedText(QStringLiteral("Delete all history and captures?")),
                    localizedText(QStringLiteral("Delete all history and captures?")), QMessageBox::Cancel, page);
    box.setInformativeText(localizedText(QStringLiteral("This can't be undone.")));
    QPushButton* remove = box.addButton(localizedText(QStringLiteral("Delete")), QMessageBox::DestructiveRole);
    box.setDefaultButton(QMessageBox::Cancel);
    box.exec();
    return box.clickedButton() == remove;
}

} // namespace quorvel
