#include "hub/apps_groups/other_apps_editor.h"

#include "model/agents/agent_registry.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "platform/workspace.h"

#include <QPointer>

namespace quorvel {

const QStringList& OtherAppsEditor::suggestedAppIDs()
{
    // Each application under its Flatpak id first, then under the name Debian's own
    // package gives its entry.
    static const QStringList ids{
        QStringLiteral("com.slack.Slack"),
        QStringLiteral("slack"),
        QStringLiteral("org.telegram.desktop"),
        QStringLiteral("org.signal.Signal"),
        QStringLiteral("signal-desktop"),
        QStringLiteral("com.discordapp.Discord"),
        QStringLiteral("discord"),
        QStringLiteral("im.riot.Riot"),
        QStringLiteral("element-desktop"),
        QStringLiteral("teams-for-linux"),
        QStringLiteral("org.mozilla.Thunderbird"),
        QStringLiteral("thunderbird"),
        QStringLiteral("org.gnome.Evolution"),
        QStringLiteral("org.kde.kmail2"),
        QStringLiteral("md.obsidian.Obsidian"),
        QStringLiteral("obsidian"),
        QStringLiteral("net.cozic.joplin_desktop"),
        QStringLiteral("com.todoist.Todoist"),
        QStringLiteral("org.gnome.Notes"),
        QStringLiteral("com.visualstudio.code"),
        QStringLiteral("code"),
        QStringLiteral("org.gnome.TextEditor"),
        QStringLiteral("org.gnome.gedit"),
        QStringLiteral("org.xfce.mousepad"),
        QStringLiteral("org.kde.kate"),
        QStringLiteral("libreoffice-writer"),
    };
    return ids;
}

OtherAppsEditor::OtherAppsEditor(Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
{
}

QList<AgentTarget> OtherAppsEditor::addedApps() const
{
    QList<AgentTarget> added;
    for (const QString& id : services.preferences.extraAppIDs())
        if (const auto target = services.targets.forBundleID(id))
            added.append(*target);
    return added;
}

QList<AgentTarget> OtherAppsEditor::suggestions() const
{
    const QStringList taken = services.registry.agentIDs() + services.preferences.extraAppIDs();
    QList<AgentTarget> suggested;
    for (const QString& id : suggestedAppIDs()) {
        if (taken.contains(id) || !services.workspace.applicationPath(id))
            continue;
        if (const auto target = services.targets.forBundleID(id))
            suggested.append(*target);
    }
    return suggested;
}

QString OtherAppsEditor::note() const
{
    return services.preferences.usualPlace() == UsualPlace::lastApp
        ? QStringLiteral("Send to them with Tab in the Send list, or pick them under I'll choose where. The one you "
                         "used last can also be where things go.")
        : QStringLiteral("Send to them with Tab in the Send list, or pick them under I'll choose where. Using one "
                         "doesn't change where things usually go.");
}

void OtherAppsEditor::append(const QString& bundleID)
{
    // The registry follows the list itself, so writing it is all there is to do.
    services.preferences.setExtraAppIDs(services.preferences.extraAppIDs() << bundleID);
}

void OtherAppsEditor::addSuggestion(const AgentTarget& target)
{
    if (services.preferences.extraAppIDs().contains(target.bundleID))
        return;
    append(target.bundleID);
    Q_EMIT changed();
}

void OtherAppsEditor::remove(const QString& bundleID)
{
    QStringList ids = services.preferences.extraAppIDs();
    ids.removeAll(bundleID);
    services.preferences.setExtraAppIDs(ids);
    Q_EMIT changed();
}

void OtherAppsEditor::chooseApp()
{
    if (!services.chooseApplication)
        return;
    QPointer<OtherAppsEditor> self(this);
    services.chooseApplication([self](std::optional<QString> bundleID) {
        if (self)
            self->otherAppChosen(bundleID);
    });
}

void OtherAppsEditor::otherAppChosen(const std::optional<QString>& bundleID)
{
    if (!bundleID || bundleID->isEmpty())
        return;
    if (*bundleID == services.workspace.currentApplication().bundleIdentifier) {
        errorText = localizedText(QStringLiteral("That's Quorvel itself."));
        Q_EMIT changed();
        return;
    }
    errorText.reset();
    if (!services.registry.agentIDs().contains(*bundleID) && !services.preferences.extraAppIDs().contains(*bundleID))
        append(*bundleID);
    Q_EMIT changed();
}

} // namespace quorvel
