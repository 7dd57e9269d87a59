#include "platform/application_identity.h"

#include <QCoreApplication>

namespace quorvel {

void applyApplicationIdentity()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QCoreApplication::setOrganizationName(QString());
    QCoreApplication::setOrganizationDomain(QStringLiteral("quorvel.app"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
}

} // namespace quorvel
