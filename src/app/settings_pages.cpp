#include "app/settings_pages.h"

#include "delivery/save_folder.h"
#include "delivery/save_folder_picker.h"
#include "hub/apps_groups/application_chooser.h"
#include "hub/permissions/permissions_page.h"
#include "hub/settings_tab.h"
#include "panels/dropdown/dropdown_list.h"
#include "platform/platform.h"
#include "services/build_facts.h"
#include "services/updates/update_build_settings.h"

#include <QDesktopServices>
#include <QDir>

#include <utility>

namespace quorvel {

namespace {

std::optional<QUrl> privacyPage()
{
    const QString site = updateBuildSettings().website;
    if (site.isEmpty())
        return std::nullopt;
    QUrl page(site + QStringLiteral("/help-privacy.html"));
    page.setFragment(QStringLiteral("usage"));
    return page;
}

} // namespace

SettingsPages::SettingsPages(Services given)
    : services(std::move(given))
{
    Platform& platform = services.platform;
    if (!services.saveFolder) {
        ownSaveFolder = std::make_unique<SaveFolder>(platform.defaults(), folderDialogPicker());
        services.saveFolder = ownSaveFolder.get();
    }
}

SettingsPages::~SettingsPages() = default;

QWidget* SettingsPages::make(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::general:
        return general();
    case SettingsTab::appearance:
        return new AppearancePage(cards.appearance);
    case SettingsTab::agents:
        return apps();
    case SettingsTab::permissions:
        return new PermissionsPage(services.platform.permissions(), services.platform.scheduler(), services.scheme());
    case SettingsTab::voice:
        return voice();
    default:
        return nullptr;
    }
}

QWidget* SettingsPages::general()
{
    const QString number = services.usageNumber ? services.usageNumber() : QString();
    GeneralPage::Services pageServices{services.preferences,
                                       services.history,
                                       *services.saveFolder,
                                       services.platform.loginItems(),
                                       {services.dropdowns, services.platform.screens()},
                                       services.scheme(),
                                       QDir::homePath(),
                                       {number, usageNotSentText(), privacyPage(),
                                        [](const QUrl& page) { QDesktopServices::openUrl(page); }, services.scheme()},
                                       [](const QUrl& folder) { QDesktopServices::openUrl(folder); },
                                       &confirmDeletingHistory};
    return new GeneralPage(std::move(pageServices), cards.general);
}

QWidget* SettingsPages::apps()
{
    return new AppsPage({services.registry, services.targets, services.preferences,
                         desktopApplicationChooser(services.platform.workspace(), services.scheme), services.scheme()},
                        cards.apps);
}

QWidget* SettingsPages::voice()
{
    const QString defaultLocale = defaultSpeechLocale();
    return new VoicePage({services.preferences,
                          speechEngineLoader(services.platform.speechRecognizer(), defaultLocale),
                          defaultLocale,
                          {services.dropdowns, services.platform.screens()},
                          services.scheme()},
                         cards.voice);
}

} // namespace quorvel
