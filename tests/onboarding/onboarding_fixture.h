#pragma once

#include "input/hotkey_center.h"
#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "onboarding/onboarding_model.h"
#include "onboarding/setup_context.h"
#include "panels/dropdown/dropdown_list.h"
#include "support/sim_desktop_test.h"

#include <QVariantMap>

#include <memory>

namespace quorvel::test {

// A setup over the simulated desktop: its settings, permissions and hotkeys, with the
// usage notes and the practice hooks recorded.
class OnboardingTest : public SimDesktopTest {
protected:
    struct Note {
        QString event;
        QVariantMap properties;
    };

    PracticeHooks practiceHooks()
    {
        return {[this](bool on) { practising = on; }, [this] { ++handlerClears; }, [this] { ++listenerClears; }};
    }

    UsageTracker tracker()
    {
        return [this](const QString& event, const QVariantMap& properties) { notes.append({event, properties}); };
    }

    std::unique_ptr<OnboardingModel> makeModel()
    {
        return std::make_unique<OnboardingModel>(
            OnboardingModel::Services{desktop.defaults(), preferences, desktop.privacy(), tracker(), practiceHooks()});
    }

    SetupContext context(OnboardingModel& model, bool reduceMotion = false)
    {
        return {model,
                preferences,
                hotkeys,
                desktop.keyboard(),
                desktop.privacy(),
                desktop.scheduler(),
                reduceMotion,
                [this] { ++finishes; },
                &agents,
                &agentTargets,
                {},
                &dropdowns,
                &desktop.screens(),
                &desktop.privacy()};
    }

    void grant(Permissions::Pane pane) { desktop.privacy().setStatus(pane, Permissions::Status::granted); }
    void grantEverything()
    {
        grant(Permissions::Pane::screen);
        grant(Permissions::Pane::accessibility);
    }

    QStringList noteEvents() const
    {
        QStringList events;
        for (const Note& note : notes)
            events.append(note.event);
        return events;
    }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    HotkeyCenter hotkeys{{desktop.hotKeys(), preferences, desktop.defaults(), desktop.systemShortcuts(),
                          desktop.workspace(), desktop.scheduler()}};
    AgentTargets agentTargets{desktop.workspace()};
    AgentRegistry agents{desktop.workspace(), desktop.defaults(), preferences, agentTargets};
    DropdownList dropdowns{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                           [] { return ColorScheme::light; }};
    QList<Note> notes;
    bool practising = false;
    int handlerClears = 0;
    int listenerClears = 0;
    int finishes = 0;
};

} // namespace quorvel::test
