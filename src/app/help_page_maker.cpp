#include "app/help_page_maker.h"

#include "app/application_shell.h"
#include "hub/help/help_page.h"
#include "hub/hub_window.h"
#include "onboarding/onboarding_window.h"
#include "platform/platform.h"
#include "platform/scheduler.h"
#include "services/build_facts.h"
#include "services/feedback/feedback_window.h"
#include "services/updates/update_build_settings.h"
#include "services/updates/updates.h"

#include <QUrl>

namespace quorvel {

QWidget* makeHelpPage(ApplicationShell& shell)
{
    Updates& updates = shell.updates();
    Platform& platform = shell.platform();
    UpdatesGroupModel::Source source{
        [&updates] { return updates.automatic(); },
        [&updates](bool on) { updates.writeAutomatic(on); },
        [&updates]() -> std::optional<QDateTime> {
            return updates.updater() ? updates.updater()->lastUpdateCheckDate() : std::nullopt;
        },
        [&updates] { updates.checkForUpdates(); },
        [&scheduler = platform.scheduler()] { return scheduler.currentDateTime(); },
        versionText(),
        QUrl(updateBuildSettings().feed).host(),
    };
    const ServiceAddresses addresses = ServiceAddresses::ofThisBuild();
    auto* page = new HelpPage({std::move(source), platform.pasteboard(), versionText(), addresses.supportAddress,
                               QUrl(updateBuildSettings().feed).host(), addresses.feedbackEndpoint.has_value(),
                               addresses.usageEndpoint.has_value(),
                               [&shell] { shell.feedbackWindow().show(feedback::Kind::bug); },
                               [&shell] { shell.feedbackWindow().show(feedback::Kind::feedback); },
                               [&shell] { shell.hubWindow().show(SettingsTab::permissions); },
                               [&shell] { shell.setupWindow().show(OnboardingWindow::Start::restart); }});
    UpdatesGroupModel& model = page->updatesModel();
    QObject::connect(&updates, &Updates::automaticChanged, &model, &UpdatesGroupModel::refresh);
    QObject::connect(&updates, &Updates::checkFinished, &model, &UpdatesGroupModel::refresh);
    return page;
}

} // namespace quorvel
