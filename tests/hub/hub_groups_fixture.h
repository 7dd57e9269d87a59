#pragma once

#include "input/hold_to_dictate.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/settings/preferences.h"
#include "model/settings/settings_effects.h"
#include "panels/dropdown/dropdown_list.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace quorvel::test {

// The shared services the settings groups of the main window are made with, over a
// simulated desktop, with the settings' effects connected as the shell connects them.
class HubGroupsFixture : public SimDesktopTest {
protected:
    HubGroupsFixture()
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        effects.setHooks({[this](const QString& event, const QVariantMap& properties) {
                              if (event == QStringLiteral("setting_changed"))
                                  changes.append(properties);
                          },
                          {},
                          {},
                          [this] { trigger.refresh(); },
                          {}});
    }
    ~HubGroupsFixture() override
    {
        dropdowns.close();
        // Cards replaced by a change go at the next turn of the event loop; leave none behind.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Runs the deletions a rebuild left for the next turn.
    static void nextTurn() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    QList<QVariantMap> changes; // the "setting_changed" notes, in order
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    SettingsEffects effects{preferences, desktop.appearance()};
    AgentTargets targets{desktop.workspace()};
    AgentRegistry registry{desktop.workspace(), desktop.defaults(), preferences, targets};
    HoldToDictate trigger{desktop.eventTaps(), desktop.accessibility(), preferences, desktop.scheduler()};
    DropdownList dropdowns{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                           [] { return ColorScheme::light; }};
};

} // namespace quorvel::test
