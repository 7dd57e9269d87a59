#pragma once

#include "platform/workspace.h"

namespace quorvel {

// The Linux desktop as far as an ordinary X11 client can see it without helpers:
// installed applications come from the XDG desktop entries (the desktop-file id stands
// for the bundle identifier); the only running application known is this one.
class DesktopWorkspace final : public Workspace {
    Q_OBJECT
public:
    explicit DesktopWorkspace(QObject* parent = nullptr);

    using Workspace::runningApplications;
    QList<RunningApplication> runningApplications() const override;
    std::optional<RunningApplication> frontmostApplication() const override;
    RunningApplication currentApplication() const override;
    QList<InstalledApplication> installedApplications() const override;
    // From the desktop entry's "Icon=": a themed icon or a picture file.
    QIcon iconForFile(const QString& path) const override;
    bool activate(const RunningApplication& application) override;

private:
    mutable std::optional<QList<InstalledApplication>> installed;
};

} // namespace quorvel
