#include "platform/sim/sim_permissions.h"

#include <QMutexLocker>

namespace quorvel::sim {

Permissions::Status SimPermissions::status(Pane permission) const
{
    QMutexLocker lock(&mutex);
    return statuses.value(permission, Status::notDetermined);
}

bool SimPermissions::hasSpeechPermission() const
{
    QMutexLocker lock(&mutex);
    return speechIsSeparate;
}

void SimPermissions::request(Pane permission)
{
    QMutexLocker lock(&mutex);
    requested.append(permission);
}

bool SimPermissions::openPane(Pane permission)
{
    QMutexLocker lock(&mutex);
    opened.append(permission);
    return true;
}

void SimPermissions::setStatus(Pane permission, Status status)
{
    QMutexLocker lock(&mutex);
    statuses.insert(permission, status);
}

void SimPermissions::setSpeechPermission(bool separate)
{
    QMutexLocker lock(&mutex);
    speechIsSeparate = separate;
}

QList<Permissions::Pane> SimPermissions::requests() const
{
    QMutexLocker lock(&mutex);
    return requested;
}

QList<Permissions::Pane> SimPermissions::openedPanes() const
{
    QMutexLocker lock(&mutex);
    return opened;
}

} // namespace quorvel::sim
