#pragma once

#include "model/custom_action.h"
#include "platform/hot_keys.h"

#include <QMap>
#include <QObject>
#include <QSet>
#include <QUuid>

namespace quorvel {

class Preferences;

// The owner of the application's system-wide shortcuts; here, those of the workflows.
// A workflow's hotkey identifier is 1000 plus its position in the list of workflows at
// the time of registration.
class HotkeyCenter : public QObject {
    Q_OBJECT
public:
    static constexpr HotKeys::HotKeyId firstWorkflowId = 1000;

    HotkeyCenter(HotKeys& hotKeys, const Preferences& preferences, QObject* parent = nullptr);

    // Lets presses reach the centre; workflow shortcuts are registered only after this.
    void installHandler();
    bool isHandlerInstalled() const { return handlerInstalled; }

    // Removes the workflows' hotkeys and, once the handler is installed, registers one for
    // every workflow with a shortcut, noting the ones the desktop refuses.
    void registerWorkflowShortcuts();
    void unregisterWorkflowShortcuts();

    // The workflows whose shortcut the desktop refused at the last registration.
    QSet<QUuid> failedCustom() const { return refusedWorkflows; }
    // Which workflow each registered hotkey stands for.
    QMap<HotKeys::HotKeyId, QUuid> workflowHotKeys() const { return customIDs; }

Q_SIGNALS:
    void failedCustomChanged();
    // A workflow's shortcut was pressed.
    void workflowPressed(const quorvel::CustomAction& workflow);

private:
    void handlePress(HotKeys::HotKeyId id);

    HotKeys& hotKeys;
    const Preferences& preferences;
    bool handlerInstalled = false;
    QMap<HotKeys::HotKeyId, QUuid> customIDs;
    QSet<QUuid> refusedWorkflows;
};

} // namespace quorvel
