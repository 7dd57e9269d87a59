#include "hub/home/account_name.h"

#include <QStringList>

#include <pwd.h>
#include <unistd.h>

namespace quorvel {

QString fullNameFromGecos(const QString& gecos)
{
    return gecos.section(QLatin1Char(','), 0, 0).trimmed();
}

QString accountFullName()
{
    const passwd* account = getpwuid(getuid());
    if (!account || !account->pw_gecos)
        return {};
    return fullNameFromGecos(QString::fromLocal8Bit(account->pw_gecos));
}

QString firstName(const QString& fullName)
{
    const QStringList words = fullName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? QString() : words.first();
}

} // namespace quorvel
