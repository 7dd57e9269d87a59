#include "app/workflows_page_maker.h"

#include "delivery/save_folder_picker.h"
#include "hub/hub_window.h"
#include "hub/workflows/workflows_page.h"
#include "model/agents/agent_target.h"
#include "platform/platform.h"

namespace quorvel {

WorkflowsPageMaker::WorkflowsPageMaker(Services services)
    : services(services)
    // Whether this machine records does not change while it runs.
    , canRecord(services.platform.screenRecorder().canRecord())
{
    if (!services.folder)
        ownFolder = std::make_unique<SaveFolder>(services.platform.defaults(), folderDialogPicker());
}

QWidget* WorkflowsPageMaker::makePage()
{
    const Workspace& workspace = services.platform.workspace();
    WorkflowListModel::Services list{
        services.preferences,
        [&workspace, canRecord = canRecord](const QList<Prompt>& prompts) {
            return CustomAction::starterWorkflows(prompts, CustomAction::installedClaudeID(workspace),
                                                  CustomAction::installedChatGPTID(workspace), canRecord);
        },
        [targets = &services.targets](const QString& bundleID) { return targets->appName(bundleID); }};
    CustomActionEditorModel::Services editor{services.hotkeys, services.registry, services.targets,
                                             services.folder ? *services.folder : *ownFolder};
    return new ActionsTab(std::move(list), editor,
                          WorkflowViewKit{services.lists, services.platform.screens(), services.recorder,
                                          services.platform.keyboardLayout(), services.hub.colorScheme()});
}

} // namespace quorvel
