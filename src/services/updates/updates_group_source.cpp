#include "services/updates/updates_group_source.h"

#include "hub/settings/updates_group.h"
#include "platform/scheduler.h"
#include "services/build_facts.h"
#include "services/updates/update_build_settings.h"
#include "services/updates/update_setup.h"
#include "services/updates/updates.h"

#include <QUrl>

namespace quorvel {

std::unique_ptr<UpdatesGroupModel> makeUpdatesGroupModel(Updates& updates, const Scheduler& clock)
{
    UpdatesGroupModel::Source source;
    source.automatic = [&updates] { return updates.automatic(); };
    source.writeAutomatic = [&updates](bool on) { updates.writeAutomatic(on); };
    source.lastCheck = [&updates] {
        return updates.updater() ? updates.updater()->lastUpdateCheckDate() : std::nullopt;
    };
    source.checkNow = [&updates] {
        if (updates.updater())
            updates.checkForUpdates();
    };
    source.now = [&clock] { return clock.currentDateTime(); };
    source.versionText = versionText();
    source.feedHost = QUrl(updateBuildSettings().feed).host();
    auto model = std::make_unique<UpdatesGroupModel>(std::move(source));
    QObject::connect(&updates, &Updates::automaticChanged, model.get(), &UpdatesGroupModel::refresh);
    QObject::connect(&updates, &Updates::checkFinished, model.get(), &UpdatesGroupModel::refresh);
    return model;
}

} // namespace quorvel
