#pragma once

#include "platform/permissions.h"

#include <QList>
#include <QMap>
#include <QMutex>

namespace quorvel::sim {

// Permissions as a test sets them; nothing is granted at first. Requests and opened panes
// are recorded, not answered: a test grants a permission when the simulated user would.
class SimPermissions final : public Permissions {
public:
    Status status(Pane permission) const override;
    bool hasSpeechPermission() const override;
    void request(Pane permission) override;
    bool openPane(Pane permission) override;

    // Scripting.
    void setStatus(Pane permission, Status status);
    void setSpeechPermission(bool separate);
    QList<Pane> requests() const;
    QList<Pane> openedPanes() const;

private:
    mutable QMutex mutex;
    QMap<Pane, Status> statuses;
    bool speechIsSeparate = false;
    QList<Pane> requested;
    QList<Pane> opened;
};

} // namespace quorvel::sim
