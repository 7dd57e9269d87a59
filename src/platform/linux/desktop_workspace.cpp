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

// The keys of the main group of a desktop entry; the first of a repeated key counts.
QHash<QString, QString> desktopEntryKeys(const QString& path)
{
    QHash<QString, QString> keys;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return keys;
    QTextStream stream(&file);
    bool inMainGroup = false;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        const QString key = line.left(equals).trimmed();
        if (inMainGroup && equals > 0 && !keys.contains(key))
            keys.insert(key, line.mid(equals + 1).trimmed());
    }
    return keys;
}

// The "Name=" of a desktop entry; empty when the entry is hidden.
QString desktopEntryName(const QString& path)
{
    const auto keys = desktopEntryKeys(path);
    if (keys.value(QStringLiteral("NoDisplay")) == QLatin1String("true")
        || keys.value(QStringLiteral("Hidden")) == QLatin1String("true"))
        return {};
    return keys.value(QStringLiteral("Name"));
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

QIcon DesktopWorkspace::iconForFile(const QString& path) const
{
    // "Icon=" names a themed icon, or gives the path of a picture.
    const QString icon = desktopEntryKeys(path).value(QStringLiteral("Icon"));
    if (icon.isEmpty())
        return {};
    if (QDir::isAbsolutePath(icon))
        return QFile::exists(icon) ? QIcon(icon) : QIcon();
    return QIcon::fromTheme(icon);
}

bool DesktopWorkspace::activate(const RunningApplication& application)
{
    // Other applications cannot be raised from here; this one is raised by its windows.
    return application.processIdentifier == currentApplication().processIdentifier;
}

} // namespace quorvel
