#pragma once

#include "platform/linux/desktop_entry.h"
#include "platform/linux/x11/x11_client_windows.h"
#include "platform/workspace.h"

#include <QFileSystemWatcher>
#include <QHash>
#include <QSet>

namespace quorvel {

// The applications of a Linux (X11) desktop. Installed applications are the XDG desktop
// entries; running ones are the processes that own the window manager's client windows,
// each named by its desktop entry (the desktop-file id, or the identifier the model
// knows a common terminal, browser or agent by, stands for the bundle identifier). The
// front application is the one with the active window; while a panel of this application
// (any of its windows but an ordinary one) is active, it is the one that had the last
// active window before. Launches, ends and activations
// are announced as the root window's properties change; an application ends when its
// last window goes. Without an X display only this application is known to run.
class DesktopWorkspace final : public Workspace {
    Q_OBJECT
public:
    explicit DesktopWorkspace(const QByteArray& displayName = {}, QObject* parent = nullptr);

    using Workspace::runningApplications;
    QList<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    RunningApplication currentApplication() const override;
    QList<InstalledApplication> installedApplications() const override;
    // From the desktop entry's "Icon=": a themed icon or a picture file.
    QIcon iconForFile(const QString& path) const override;
    // The top of the XDG applications folders, with desktop entries.
    ApplicationFolders applicationFolders() const override;
    // Asks for the application's most recent window to become active.
    bool activate(const RunningApplication& application) override;

    // Starts the application whose desktop entry is at `path` (an installed application's
    // path) as its "Exec=" line says, without a shell; it is announced when its first
    // window appears. False when the entry cannot be read or the program did not start.
    bool openApplication(const QString& path) override;

private:
    struct Running {
        QString key; // one per process; by window class for windows that name no process
        RunningApplication application;
    };

    void refresh();
    RunningApplication describe(const X11ClientWindows::Client& client) const;
    const QList<DesktopEntry>& entries() const;

    X11ClientWindows clients;
    QList<Running> running; // in the order they appeared
    QHash<xcb_window_t, QString> keyOfWindow;
    QSet<xcb_window_t> ownPanels; // this application's windows other than ordinary ones
    QString frontKey;
    QString lastFrontKey; // of the last active window that was no panel of this application
    QFileSystemWatcher entryFolders;
    mutable std::optional<QList<DesktopEntry>> knownEntries;
};

} // namespace quorvel
