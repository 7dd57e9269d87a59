#pragma once

#include "delivery/save_folder.h"
#include "hub/settings/shortcut_recorder.h"
#include "hub/workflows/custom_action_editor_model.h"
#include "hub/workflows/workflow_list_model.h"
#include "hub/workflows/workflow_view_kit.h"
#include "input/hotkey_center.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/settings/preferences.h"
#include "panels/dropdown/dropdown_list.h"
#include "support/sim_desktop_test.h"

#include <QTemporaryDir>

namespace quorvel::test {

// The Workflows page's services over a simulated desktop: the settings, the hotkeys with
// their handler installed, the apps, a save folder whose chooser the test answers, and
// the ready-made workflows of a machine that records.
class WorkflowsFixture : public SimDesktopTest {
protected:
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    HotkeyCenter hotkeys{{desktop.hotKeys(), preferences, desktop.defaults(), desktop.systemShortcuts(),
                          desktop.workspace(), desktop.scheduler()}};
    AgentTargets targets{desktop.workspace()};
    AgentRegistry registry{desktop.workspace(), desktop.defaults(), preferences, targets};
    QTemporaryDir folders;
    // What the folder chooser answers, and how often it was shown.
    std::optional<QString> chosenFolder;
    int folderChoosers = 0;
    SaveFolder folder{desktop.defaults(), [this](const FolderPickerRequest&, auto done) {
                          ++folderChoosers;
                          done(chosenFolder);
                      }};
    bool machineRecords = true;
    DropdownList lists{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                       [] { return ColorScheme::light; }};
    ShortcutRecorder recorder{hotkeys};
    WorkflowListModel list{listServices()};

    WorkflowsFixture()
    {
        hotkeys.appNamer = [this](const QString& bundleID) { return targets.appName(bundleID); };
        // Writing the workflows registers their shortcuts, as the settings' effects do.
        QObject::connect(&preferences, &Preferences::customActionsChanged, &hotkeys,
                         [this] { hotkeys.registerWorkflowShortcuts(); });
        hotkeys.installHandler();
        hotkeys.registerAll();
    }

    WorkflowListModel::Services listServices()
    {
        return {preferences,
                [this](const QList<Prompt>& prompts) {
                    return CustomAction::starterWorkflows(prompts, CustomAction::installedClaudeID(desktop.workspace()),
                                                          CustomAction::installedChatGPTID(desktop.workspace()),
                                                          machineRecords);
                },
                [this](const QString& bundleID) { return targets.appName(bundleID); }};
    }
    CustomActionEditorModel::Services editorServices() { return {hotkeys, registry, targets, folder}; }
    WorkflowViewKit kit(ColorScheme scheme = ColorScheme::light)
    {
        return {lists, desktop.screens(), recorder, desktop.keyboardLayout(), scheme};
    }

    // A workflow stored as the only one, or after those there are.
    CustomAction store(CustomAction workflow)
    {
        if (workflow.id.isNull())
            workflow.id = QUuid::createUuid();
        QList<CustomAction> workflows = preferences.customActions();
        workflows.append(workflow);
        preferences.setCustomActions(workflows);
        return workflow;
    }
    static CustomAction named(const QString& name, AppAction capture = AppAction::screenshot)
    {
        CustomAction workflow;
        workflow.name = name;
        workflow.capture = capture;
        return workflow;
    }
    QList<QUuid> storedIDs() const
    {
        QList<QUuid> ids;
        for (const CustomAction& workflow : preferences.customActions())
            ids.append(workflow.id);
        return ids;
    }
};

} // namespace quorvel::test
