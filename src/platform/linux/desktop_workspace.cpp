#include "desktop_workspace.h"

#include "platform/application_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QSet>
#include <QStandardPaths>
#include <QTextStream>

namespace quorvel {

namespace {

// The "Name=" of the main group of a desktop entry; empty when the entry is hidden.
QString desktopEntryName(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QTextStream stream(&file);
    bool inMainGroup = false;
    QString name;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        if (line == QLatin1String("NoDisplay=true") || line == QLatin1String("Hidden=true"))
            return {};
        if (line.startsWith(QLatin1String("Name=")) && name.isEmpty())
            name = line.mid(5);
    }
    return name;
}

} // namespace

DesktopWorkspace::DesktopWorkspace(QObject* parent)
    : Workspace(parent)
{
}

QList<RunningApplication> DesktopWorkspace::runningApplications() const
{
    return {currentApplication()};
}

std::optional<RunningApplication> DesktopWorkspace::frontmostApplication() const
{
    if (QGuiApplication::applicationState() == Qt::ApplicationActive)
        return currentApplication();
    return std::nullopt;
}

RunningApplication DesktopWorkspace::currentApplication() const
{
    RunningApplication self;
    self.bundleIdentifier = ownBundleIdentifier;
    self.localizedName = QCoreApplication::applicationName();
    self.processIdentifier = qint32(QCoreApplication::applicationPid());
    self.activationPolicy = ActivationPolicy::accessory;
    self.bundlePath = QCoreApplication::applicationFilePath();
    return self;
}

QList<InstalledApplication> DesktopWorkspace::installedApplications() const
{
    if (installed)
        return *installed;
    QList<InstalledApplication> found;
    QSet<QString> seen;
    // Earlier folders win, as in the XDG lookup order.
    for (const QString& folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        QDirIterator entries(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(int(qstrlen(".desktop")));
            id.replace(QLatin1Char('/'), QLatin1Char('-'));
            if (seen.contains(id))
                continue;
            seen.insert(id);
            const QString name = desktopEntryName(path);
            if (!name.isEmpty())
                found.append({id, name, path});
        }
    }
    installed = found;
    return found;
}

bool DesktopWorkspace::activate(const RunningApplication& application)
{
    // Other applications cannot be raised from here; this one is raised by its windows.
    return application.processIdentifier == currentApplication().processIdentifier;
}

} // namespace quorvel
