#include "hotkey_center.h"

#include "model/preferences.h"

#include <algorithm>

namespace quorvel {

HotkeyCenter::HotkeyCenter(HotKeys& hotKeys, const Preferences& preferences, QObject* parent)
    : QObject(parent)
    , hotKeys(hotKeys)
    , preferences(preferences)
{
}

void HotkeyCenter::installHandler()
{
    if (handlerInstalled)
        return;
    handlerInstalled = true;
    connect(&hotKeys, &HotKeys::pressed, this, &HotkeyCenter::handlePress);
}

void HotkeyCenter::registerWorkflowShortcuts()
{
    unregisterWorkflowShortcuts();
    if (!handlerInstalled)
        return;
    QSet<QUuid> refused;
    const QList<CustomAction> workflows = preferences.customActions();
    for (qsizetype position = 0; position < workflows.size(); ++position) {
        const CustomAction& workflow = workflows.at(position);
        if (!workflow.shortcut)
            continue;
        const HotKeys::HotKeyId id = firstWorkflowId + HotKeys::HotKeyId(position);
        if (hotKeys.registerHotKey(id, workflow.shortcut->keyCode, workflow.shortcut->modifiers))
            customIDs.insert(id, workflow.id);
        else
            refused.insert(workflow.id);
    }
    refusedWorkflows = refused;
    Q_EMIT failedCustomChanged();
}

void HotkeyCenter::unregisterWorkflowShortcuts()
{
    for (const HotKeys::HotKeyId id : customIDs.keys())
        hotKeys.unregisterHotKey(id);
    customIDs.clear();
}

void HotkeyCenter::handlePress(HotKeys::HotKeyId id)
{
    const auto found = customIDs.constFind(id);
    if (found == customIDs.constEnd())
        return;
    const QList<CustomAction> workflows = preferences.customActions();
    const auto workflow = std::find_if(workflows.begin(), workflows.end(),
                                       [&](const CustomAction& each) { return each.id == *found; });
    if (workflow != workflows.end())
        Q_EMIT workflowPressed(*workflow);
}

} // namespace quorvel
