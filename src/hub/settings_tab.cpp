#include "hub/settings_tab.h"

#include "model/localized_text.h"

namespace quorvel {

QString title(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::home:
        return localizedText(QStringLiteral("Home"));
    case SettingsTab::shortcuts:
        return localizedText(QStringLiteral("Shortcuts"));
    case SettingsTab::actions:
        return localizedText(QStringLiteral("Workflows"));
    case SettingsTab::agents:
        return localizedText(QStringLiteral("Apps"));
    case SettingsTab::voice:
        return localizedText(QStringLiteral("Voice"));
    case SettingsTab::appearance:
        return localizedText(QStringLiteral("Appearance"));
    case SettingsTab::general:
        return localizedText(QStringLiteral("General"));
    case SettingsTab::permissions:
        return localizedText(QStringLiteral("Permissions"));
    case SettingsTab::help:
        return localizedText(QStringLiteral("Help"));
    }
    return {};
}

QString symbol(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::home:
        return QStringLiteral("square.grid.2x2");
    case SettingsTab::shortcuts:
        return QStringLiteral("keyboard");
    case SettingsTab::actions:
        return QStringLiteral("bolt");
    case SettingsTab::agents:
        return QStringLiteral("square.on.square");
    case SettingsTab::voice:
        return QStringLiteral("waveform");
    case SettingsTab::appearance:
        return QStringLiteral("textformat");
    case SettingsTab::general:
        return QStringLiteral("gearshape");
    case SettingsTab::permissions:
        return QStringLiteral("lock");
    case SettingsTab::help:
        return QStringLiteral("questionmark.circle");
    }
    return {};
}

QList<SettingsTab> topTabs()
{
    return {SettingsTab::home,   SettingsTab::shortcuts, SettingsTab::actions,
            SettingsTab::agents, SettingsTab::voice,     SettingsTab::appearance};
}

QList<SettingsTab> bottomTabs()
{
    return {SettingsTab::general, SettingsTab::permissions, SettingsTab::help};
}

} // namespace quorvel
