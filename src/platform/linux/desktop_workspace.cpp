#include "platform/linux/desktop_workspace.h"

#include "platform/application_identity.h"
#include "platform/linux/desktop_entry_launcher.h"
#include "platform/linux/linux_application_identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLocale>
#include <QStandardPaths>

#include <algorithm>

namespace quorvel {

namespace {

QString keyOf(const X11ClientWindows::Client& client)
{
    if (client.processIdentifier > 0)
        return QStringLiteral("pid:%1").arg(client.processIdentifier);
    if (!client.className.isEmpty() || !client.instanceName.isEmpty())
        return QStringLiteral("class:%1/%2").arg(client.className, client.instanceName);
    return QStringLiteral("window:%1").arg(client.window);
}

// The program a process runs, as far as this user may read it.
QString executableOf(qint32 pid)
{
    if (pid <= 0)
        return {};
    const QString program = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pid));
    if (!program.isEmpty())
        return program;
    QFile commandLine(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!commandLine.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(commandLine.readAll().split('\0').value(0));
}

QStringList applicationsFolders()
{
    return QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
}

} // namespace

DesktopWorkspace::DesktopWorkspace(const QByteArray& displayName, QObject* parent)
    : Workspace(parent)
    , clients(displayName)
{
    // A new or changed entry is read again at the next question.
    for (const QString& folder : applicationsFolders())
        if (QDir(folder).exists())
            entryFolders.addPath(folder);
    connect(&entryFolders, &QFileSystemWatcher::directoryChanged, this, [this] { knownEntries.reset(); });

    if (!clients.isConnected())
        return;
    connect(&clients, &X11ClientWindows::changed, this, &DesktopWorkspace::refresh);
    // What runs already is no launch.
    const QSignalBlocker quiet(this);
    refresh();
}

const QList<DesktopEntry>& DesktopWorkspace::entries() const
{
    if (!knownEntries)
        knownEntries = installedDesktopEntries();
    return *knownEntries;
}

RunningApplication DesktopWorkspace::describe(const X11ClientWindows::Client& client) const
{
    if (client.processIdentifier == qint32(QCoreApplication::applicationPid()))
        return currentApplication();
    const QString executable = executableOf(client.processIdentifier);
    const ApplicationIdentity identity =
        identifyApplication({client.instanceName, client.className, executable}, entries());
    RunningApplication application;
    application.bundleIdentifier = identity.identifier;
    application.localizedName = identity.name.isEmpty() ? client.title : identity.name;
    application.processIdentifier = client.processIdentifier;
    application.bundlePath = identity.entryPath.isEmpty() ? executable : identity.entryPath;
    return application;
}

void DesktopWorkspace::refresh()
{
    const auto has = [](auto& list, const QString& key) {
        return std::find_if(list.begin(), list.end(), [&](const Running& each) { return each.key == key; });
    };
    const qint32 ownPid = currentApplication().processIdentifier;
    keyOfWindow.clear();
    ownPanels.clear();
    QList<Running> now;
    for (const X11ClientWindows::Client& client : clients.clients()) {
        const QString key = keyOf(client);
        keyOfWindow.insert(client.window, key);
        if (client.processIdentifier == ownPid && !client.isNormal)
            ownPanels.insert(client.window);
        auto listed = has(now, key);
        if (listed == now.end()) {
            const auto known = has(running, key);
            now.append(known != running.end() ? *known : Running{key, describe(client)});
            now.last().application.activationPolicy = ActivationPolicy::accessory;
            listed = now.end() - 1;
        }
        // One ordinary window makes an ordinary application; this one lives in the tray.
        if (client.isNormal && client.processIdentifier != ownPid)
            listed->application.activationPolicy = ActivationPolicy::regular;
    }
    QList<RunningApplication> launched;
    for (const Running& each : std::as_const(now))
        if (has(running, each.key) == running.end())
            launched.append(each.application);
    QList<RunningApplication> ended;
    for (const Running& before : std::as_const(running))
        if (has(now, before.key) == now.end()) {
            ended.append(before.application);
            ended.last().isTerminated = true;
        }
    running = now;

    const auto active = clients.activeWindow();
    // A panel of this application floats over the application the user works in, which
    // stays the front one while the panel has the keys (the Send list's rows act on it).
    // The window manager may name no active window for a moment before the panel's.
    const QString previousFront = frontKey;
    if (active && ownPanels.contains(*active)) {
        frontKey = lastFrontKey;
    } else {
        frontKey = active ? keyOfWindow.value(*active) : QString();
        if (!frontKey.isEmpty())
            lastFrontKey = frontKey;
    }

    for (const RunningApplication& application : std::as_const(launched))
        Q_EMIT didLaunchApplication(application);
    for (const RunningApplication& application : std::as_const(ended))
        Q_EMIT didTerminateApplication(application);
    if (!frontKey.isEmpty() && frontKey != previousFront)
        if (const auto front = frontmostApplication())
            Q_EMIT didActivateApplication(*front);
}

QList<RunningApplication> DesktopWorkspace::runningApplications() const
{
    const RunningApplication self = currentApplication();
    if (!clients.isConnected())
        return {self};
    QList<RunningApplication> listed;
    for (const Running& each : running)
        listed.append(each.application);
    // This application runs whether it shows a window or not.
    if (std::none_of(listed.begin(), listed.end(), [&](const RunningApplication& application) {
            return application.processIdentifier == self.processIdentifier;
        }))
        listed.prepend(self);
    return listed;
}

std::optional<RunningApplication> DesktopWorkspace::frontmostApplication() const
{
    if (!clients.isConnected()) {
        if (QGuiApplication::applicationState() == Qt::ApplicationActive)
            return currentApplication();
        return std::nullopt;
    }
    const auto front =
        std::find_if(running.begin(), running.end(), [&](const Running& each) { return each.key == frontKey; });
    if (frontKey.isEmpty() || front == running.end())
        return std::nullopt;
    return front->application;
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
    QList<InstalledApplication> installed;
    for (const DesktopEntry& entry : entries()) {
        if (entry.noDisplay || entry.name.isEmpty())
            continue;
        const QString known = knownApplicationIdentifier(entry.id);
        installed.append({known.isEmpty() ? entry.id : known, entry.name, entry.path});
    }
    return installed;
}

QIcon DesktopWorkspace::iconForFile(const QString& path) const
{
    // Only a desktop entry names an icon; a program's file is not read through.
    if (!path.endsWith(QLatin1String(".desktop")))
        return {};
    // "Icon=" names a themed icon, or gives the path of a picture.
    const auto entry = readDesktopEntry(path, {}, QLocale().name());
    if (!entry || entry->icon.isEmpty())
        return {};
    if (QDir::isAbsolutePath(entry->icon))
        return QFile::exists(entry->icon) ? QIcon(entry->icon) : QIcon();
    return QIcon::fromTheme(entry->icon);
}

ApplicationFolders DesktopWorkspace::applicationFolders() const
{
    return {applicationsFolders(), QStringLiteral(".desktop")};
}

bool DesktopWorkspace::activate(const RunningApplication& application)
{
    if (!clients.isConnected())
        return application.processIdentifier == currentApplication().processIdentifier;
    const auto owner = std::find_if(running.begin(), running.end(), [&](const Running& each) {
        return application.processIdentifier > 0 ? each.application.processIdentifier == application.processIdentifier
                                                 : each.application.bundleIdentifier == application.bundleIdentifier;
    });
    if (owner == running.end())
        return false;
    // The window the user had last in front of the others.
    const QList<xcb_window_t> bottomToTop = clients.stackingOrder();
    const auto recent = std::find_if(bottomToTop.rbegin(), bottomToTop.rend(),
                                     [&](xcb_window_t window) { return keyOfWindow.value(window) == owner->key; });
    if (recent == bottomToTop.rend())
        return false;
    return clients.activate(*recent);
}

bool DesktopWorkspace::openApplication(const QString& path)
{
    const auto entry = readDesktopEntry(path, QFileInfo(path).completeBaseName(), QLocale().name());
    return entry && launchDesktopEntry(*entry);
}

} // namespace quorvel
