#pragma once

#include <QIcon>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel {

enum class ActivationPolicy {
    regular, // an ordinary application with windows and a Dock icon
    accessory, // a menu-bar or helper application that can still show windows
    prohibited, // a background process
};

// A running application as the workspace last saw it. Values, not live handles:
// `isTerminated` is what it was when the value was taken.
struct RunningApplication {
    QString bundleIdentifier; // empty when the application has none
    QString localizedName; // empty when the application has none
    qint32 processIdentifier = -1;
    ActivationPolicy activationPolicy = ActivationPolicy::regular;
    bool isTerminated = false;
    QString bundlePath;

    bool operator==(const RunningApplication&) const = default;
};

// An application the workspace knows how to launch.
struct InstalledApplication {
    QString bundleIdentifier;
    QString name;
    QString path;

    bool operator==(const InstalledApplication&) const = default;
};

// Where installed applications sit, as the agent search reads them: the folders whose
// top level counts, in order, and the ending of an application's entry there.
struct ApplicationFolders {
    QStringList folders;
    QString entrySuffix;
};

// The running and installed applications of the desktop, and which one is in front.
// Notifications arrive on the main queue, in the order the events happened.
class Workspace : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // In the order the workspace lists them (launch order).
    virtual QList<RunningApplication> runningApplications() const = 0;
    virtual std::optional<RunningApplication> frontmostApplication() const = 0;
    // This process.
    virtual RunningApplication currentApplication() const = 0;

    virtual QList<InstalledApplication> installedApplications() const = 0;
    // The icon of the application at `path` (an installed application's path); a null
    // icon when it has none. Reads it anew on every call.
    virtual QIcon iconForFile(const QString& path) const = 0;
    // Unless the desktop says otherwise: the bundles at the top of the system's and the
    // home folder's "Applications" folders.
    virtual ApplicationFolders applicationFolders() const;

    // Asks for `application` to come to the front; the change, if any, is announced by
    // `didActivateApplication`. False when the request could not be made at all.
    virtual bool activate(const RunningApplication& application) = 0;
    // Starts the installed application at `path` (an installed application's path) and
    // asks for it to come to the front; its start is announced by `didLaunchApplication`.
    // False when it could not be started; a desktop that cannot start applications
    // answers false.
    virtual bool openApplication(const QString& path);

    // The running applications with this bundle identifier, terminated ones included.
    QList<RunningApplication> runningApplications(const QString& bundleIdentifier) const;
    // Where the application with this bundle identifier is installed.
    std::optional<QString> applicationPath(const QString& bundleIdentifier) const;

Q_SIGNALS:
    void didActivateApplication(const quorvel::RunningApplication& application);
    void didLaunchApplication(const quorvel::RunningApplication& application);
    void didTerminateApplication(const quorvel::RunningApplication& application);
};

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::RunningApplication)
