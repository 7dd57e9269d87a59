#pragma once

#include "model/settings/preferences.h"

#include <QObject>
#include <QUuid>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace quorvel {

class Appearance;

// What an assignment of a setting does besides writing its key: the "setting_changed"
// usage note before the write, then the change's effect on the rest of the application.
// Effects that reach higher parts go through hooks the application shell connects; an
// unset hook is skipped. The agent registry follows the settings of its sets itself.
class SettingsEffects : public QObject {
    Q_OBJECT
public:
    struct Hooks {
        // Records one usage note.
        std::function<void(const QString& event, const QVariantMap& properties)> track;
        // Drops the usage notes that wait to be sent.
        std::function<void()> clearUsageNotes;
        // The side mouse button to use; 0 is none.
        std::function<void(int button)> useMouseButton;
        // The held dictation key or its toggling changed.
        std::function<void()> refreshHeldKey;
        // The workflows' shortcuts or their order changed.
        std::function<void()> registerWorkflowShortcuts;
    };

    // Made with the settings, before their first assignment.
    SettingsEffects(Preferences& preferences, Appearance& appearance, QObject* parent = nullptr);

    void setHooks(Hooks connected) { hooks = std::move(connected); }

private:
    // What decides whether the workflows' hotkeys must be registered again.
    struct WorkflowKeys {
        QList<std::optional<Shortcut>> shortcuts;
        QList<QUuid> ids;
        bool operator==(const WorkflowKeys&) const = default;
    };
    static WorkflowKeys workflowKeys(const QList<CustomAction>& workflows);

    void noteChange(const QString& key, const QVariant& value);
    void applyTheme();
    void applyAppIcon();
    void runLookChange();
    void workflowsChanged();

    Preferences& preferences;
    Appearance& appearance;
    Hooks hooks;
    WorkflowKeys registeredKeys;
};

} // namespace quorvel
