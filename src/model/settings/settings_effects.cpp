#include "model/settings/settings_effects.h"

#include "platform/appearance.h"

#include <QGuiApplication>
#include <QSet>

namespace quorvel {

namespace {

// The settings whose change is told in a usage note.
const QSet<QString>& notedSettings()
{
    static const QSet<QString> keys{
        QStringLiteral("recordingSound"),
        QStringLiteral("clipboardOnly"),
        QStringLiteral("theme"),
        QStringLiteral("accent"),
        QStringLiteral("askInOtherAgent"),
        QStringLiteral("askWhereToSend"),
        QStringLiteral("afterPaste"),
        QStringLiteral("panelCorner"),
        QStringLiteral("imageQuality"),
        QStringLiteral("videoQuality"),
        QStringLiteral("menuBarStyle"),
        QStringLiteral("playSounds"),
        QStringLiteral("dimScreen"),
        QStringLiteral("appIcon"),
        QStringLiteral("showInDock"),
        QStringLiteral("keepHistory"),
        QStringLiteral("allowLinks"),
        QStringLiteral("hidePrivateDetails"),
        QStringLiteral("mouseButton"),
        QStringLiteral("holdToDictateKey"),
        QStringLiteral("holdToDictateDelay"),
        QStringLiteral("dictationKeyToggles"),
    };
    return keys;
}

} // namespace

SettingsEffects::SettingsEffects(Preferences& preferences, Appearance& appearance, QObject* parent)
    : QObject(parent)
    , preferences(preferences)
    , appearance(appearance)
    , registeredKeys(workflowKeys(preferences.customActions()))
{
    connect(&preferences, &Preferences::settingAssigned, this, &SettingsEffects::noteChange);
    connect(&preferences, &Preferences::themeChanged, this, &SettingsEffects::applyTheme);
    connect(&preferences, &Preferences::appIconChanged, this, &SettingsEffects::applyAppIcon);
    connect(&preferences, &Preferences::menuBarStyleChanged, this, &SettingsEffects::runLookChange);
    connect(&preferences, &Preferences::showInDockChanged, this, &SettingsEffects::runLookChange);
    connect(&preferences, &Preferences::mouseButtonChanged, this, [this] {
        if (hooks.useMouseButton)
            hooks.useMouseButton(this->preferences.mouseButton());
    });
    for (const auto changed : {&Preferences::holdToDictateKeyChanged, &Preferences::dictationKeyTogglesChanged})
        connect(&preferences, changed, this, [this] {
            if (hooks.refreshHeldKey)
                hooks.refreshHeldKey();
        });
    connect(&preferences, &Preferences::shareUsageChanged, this, [this] {
        if (!this->preferences.shareUsage() && hooks.clearUsageNotes)
            hooks.clearUsageNotes();
    });
    connect(&preferences, &Preferences::customActionsChanged, this, &SettingsEffects::workflowsChanged);
}

SettingsEffects::WorkflowKeys SettingsEffects::workflowKeys(const QList<CustomAction>& workflows)
{
    WorkflowKeys keys;
    for (const CustomAction& workflow : workflows) {
        keys.shortcuts.append(workflow.shortcut);
        keys.ids.append(workflow.id);
    }
    return keys;
}

void SettingsEffects::noteChange(const QString& key, const QVariant& value)
{
    if (notedSettings().contains(key) && hooks.track)
        hooks.track(QStringLiteral("setting_changed"),
                    {{QStringLiteral("setting"), key}, {QStringLiteral("value"), value}});
}

void SettingsEffects::applyTheme()
{
    appearance.setApplicationScheme(schemeOf(preferences.theme()));
}

void SettingsEffects::applyAppIcon()
{
    // The classic icon is the application's own: clearing the window icon lets the
    // desktop show the one its launcher entry names.
    const AppIcon choice = preferences.appIcon();
    const auto icon = choice == AppIcon::classic ? std::nullopt : image(choice);
    QGuiApplication::setWindowIcon(icon.value_or(QIcon()));
}

void SettingsEffects::runLookChange()
{
    if (const auto& action = preferences.onLookChange())
        action();
}

void SettingsEffects::workflowsChanged()
{
    // Renaming a workflow or changing its prompt keeps its hotkey; adding, removing or
    // moving one, or changing a shortcut, registers them all again.
    const WorkflowKeys current = workflowKeys(preferences.customActions());
    if (current == registeredKeys)
        return;
    registeredKeys = current;
    if (hooks.registerWorkflowShortcuts)
        hooks.registerWorkflowShortcuts();
}

} // namespace quorvel
