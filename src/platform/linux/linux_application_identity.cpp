#include "platform/linux/linux_application_identity.h"

#include "platform/linux/desktop_entry_launcher.h"

#include <QFileInfo>
#include <QHash>

#include <algorithm>

namespace quorvel {

namespace {

struct KnownApplication {
    const char* identifier;
    QList<const char*> linuxNames;
};

// Terminals without an identifier of their own among the model's four stand on the first.
const QList<KnownApplication>& knownApplications()
{
    static const QList<KnownApplication> table = {
        {"com.apple.Terminal",
         {"org.gnome.Terminal",
          "gnome-terminal",
          "gnome-terminal-server",
          "org.kde.konsole",
          "konsole",
          "xfce4-terminal",
          "org.xfce.terminal",
          "kitty",
          "alacritty",
          "org.wezfurlong.wezterm",
          "wezterm",
          "wezterm-gui",
          "com.gexperts.Tilix",
          "tilix",
          "xterm",
          "debian-xterm",
          "uxterm",
          "debian-uxterm",
          "foot",
          "footclient",
          "org.codeberg.dnkl.foot",
          "org.codeberg.dnkl.footclient"}},
        {"com.mitchellh.ghostty", {"com.mitchellh.ghostty", "ghostty"}},
        {"dev.warp.Warp-Stable", {"dev.warp.Warp", "warp-terminal"}},
        {"org.mozilla.firefox", {"firefox", "firefox-esr", "org.mozilla.firefox"}},
        {"org.chromium.Chromium", {"chromium", "chromium-browser", "org.chromium.Chromium"}},
        {"com.google.Chrome", {"google-chrome", "google-chrome-stable", "com.google.Chrome"}},
        {"com.brave.Browser", {"brave-browser", "brave", "com.brave.Browser"}},
        {"com.vivaldi.Vivaldi", {"vivaldi-stable", "vivaldi", "com.vivaldi.Vivaldi"}},
        {"com.microsoft.edgemac", {"microsoft-edge", "microsoft-edge-stable", "com.microsoft.Edge"}},
        {"com.operasoftware.Opera", {"opera", "com.opera.Opera"}},
        {"com.todesktop.230313mzl4w4u92", {"cursor", "co.anysphere.cursor"}},
        {"com.google.antigravity", {"antigravity"}},
    };
    return table;
}

const QHash<QString, QString>& identifiersByName()
{
    static const QHash<QString, QString> byName = [] {
        QHash<QString, QString> made;
        for (const KnownApplication& application : knownApplications())
            for (const char* name : application.linuxNames)
                made.insert(QString::fromLatin1(name).toLower(), QString::fromLatin1(application.identifier));
        return made;
    }();
    return byName;
}

bool sameName(const QString& first, const QString& second)
{
    return !first.isEmpty() && first.compare(second, Qt::CaseInsensitive) == 0;
}

bool namesClass(const QString& name, const WindowOwner& owner)
{
    return sameName(name, owner.className) || sameName(name, owner.instanceName);
}

// "org.xfce.mousepad" names the class "mousepad".
QString lastIdPart(const QString& id)
{
    return id.section(QLatin1Char('.'), -1);
}

bool runsProgram(const DesktopEntry& entry, const QString& program)
{
    const auto command = launchCommand(entry);
    return (command && QFileInfo(command->first()).fileName() == program) ||
        (!entry.tryExec.isEmpty() && QFileInfo(entry.tryExec).fileName() == program);
}

const DesktopEntry* entryOf(const WindowOwner& owner, const QList<DesktopEntry>& entries)
{
    const auto first = [&](auto matches) -> const DesktopEntry* {
        const auto found = std::find_if(entries.begin(), entries.end(), matches);
        return found == entries.end() ? nullptr : &*found;
    };
    if (const auto* byClass = first([&](const DesktopEntry& entry) { return namesClass(entry.startupWMClass, owner); }))
        return byClass;
    if (const auto* byId = first([&](const DesktopEntry& entry) {
            return namesClass(entry.id, owner) || namesClass(lastIdPart(entry.id), owner);
        }))
        return byId;
    const QString program = QFileInfo(owner.executable).fileName();
    if (program.isEmpty())
        return nullptr;
    // An entry shown in menus speaks for the program before its helpers' entries.
    for (const bool shown : {true, false})
        if (const auto* byProgram = first(
                [&](const DesktopEntry& entry) { return entry.noDisplay != shown && runsProgram(entry, program); }))
            return byProgram;
    return nullptr;
}

} // namespace

QString knownApplicationIdentifier(const QString& linuxName)
{
    return identifiersByName().value(linuxName.toLower());
}

ApplicationIdentity identifyApplication(const WindowOwner& owner, const QList<DesktopEntry>& entries)
{
    const QString program = QFileInfo(owner.executable).fileName();
    ApplicationIdentity identity;
    if (const DesktopEntry* entry = entryOf(owner, entries)) {
        identity.identifier = knownApplicationIdentifier(entry->id);
        if (identity.identifier.isEmpty())
            identity.identifier = entry->id;
        identity.name = entry->name;
        identity.entryPath = entry->path;
    } else {
        for (const QString& name : {owner.className, owner.instanceName, program})
            if (identity.identifier.isEmpty())
                identity.identifier = knownApplicationIdentifier(name);
    }
    for (const QString& name : {owner.className, owner.instanceName, program})
        if (identity.name.isEmpty())
            identity.name = name;
    return identity;
}

} // namespace quorvel
