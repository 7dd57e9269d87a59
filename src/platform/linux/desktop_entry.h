#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

// What the main group of an installed application's desktop entry says, as far as the
// workspace needs it.
struct DesktopEntry {
    QString id; // the desktop-file id: the path below its applications folder, "/" as "-"
    QString path; // the entry's file
    QString name; // "Name=" in the user's language
    QString exec;
    QString tryExec;
    QString icon;
    QString startupWMClass;
    QString workingDirectory; // "Path="
    bool noDisplay = false;
    QStringList categories; // "Categories=", as in "FileManager"

    bool operator==(const DesktopEntry&) const = default;
};

// The entry in this file; none when it is no application, is hidden (deleted), its
// "TryExec=" program is missing, or it cannot be read. `language` is the user's, as in "fr_CA".
std::optional<DesktopEntry> readDesktopEntry(const QString& path, const QString& id, const QString& language);

// Every application entry in these applications folders (earlier folders first), each
// id once: the first folder that has it wins, as in the XDG lookup order.
QList<DesktopEntry> desktopEntriesIn(const QStringList& folders, const QString& language);

// The installed entries of this user's applications folders.
QList<DesktopEntry> installedDesktopEntries();

} // namespace quorvel
