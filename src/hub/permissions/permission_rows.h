#pragma once

#include "model/settings/privacy_permissions.h"
#include "platform/scheduler.h"

#include <QList>
#include <QObject>
#include <QString>

#include <chrono>
#include <optional>

namespace quorvel {

// One permission as the Permissions page shows it.
struct PermissionRow {
    Permissions::Pane pane;
    QString title;
    QString detail;
    // What to install or switch on while it is missing.
    QString remedy;
    bool granted = false;
    // Its "Allow" is the page's one primary button: the first permission still missing.
    bool primary = false;

    bool operator==(const PermissionRow&) const = default;
};

struct PermissionGroups {
    QList<PermissionRow> needed; // for every capture and paste
    QList<PermissionRow> optional; // only for the features that use them
};

// The rows for one reading, in page order; speech recognition only where it is a
// permission of its own.
PermissionGroups permissionRows(const PermissionStates& states);

// The title of the first permission missing, in page order; none when all are granted.
std::optional<QString> missingPermissionName(const PermissionStates& states);

// What "Allow" does: asks the desktop where it can still ask, and opens the permission's
// settings pane where asking is over (or, for the screen and accessibility, always after
// asking). Returns at once; the answer shows at the next reading.
void allowPermission(Permissions& permissions, Permissions::Pane pane);

// Reads the permissions every 1.5 seconds while it lives, and tells when a reading
// differs from the last one; an unchanged reading changes nothing.
class PermissionWatch final : public QObject {
    Q_OBJECT
public:
    static constexpr auto interval = std::chrono::milliseconds(1500);

    PermissionWatch(const Permissions& permissions, Scheduler& scheduler, QObject* parent = nullptr);

    const PermissionStates& states() const { return granted; }
    // Counts the readings that differed.
    int tick() const { return ticks; }
    // Reads now, as a timer tick does.
    void refresh();

Q_SIGNALS:
    void statesChanged();

private:
    void schedule();

    const Permissions& permissions;
    Scheduler& scheduler;
    PermissionStates granted;
    int ticks = 0;
    ScopedTimer timer;
};

} // namespace quorvel
