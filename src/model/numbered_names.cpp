#include "numbered_names.h"

namespace quorvel {

QString numberedFileName(const QString& baseName, int number, const QString& extension)
{
    QString name = number == 1 ? baseName : QStringLiteral("%1 %2").arg(baseName).arg(number);
    if (!extension.isEmpty())
        name += QLatin1Char('.') + extension;
    return name;
}

QString baseNameInside(QString name)
{
    if (name.isEmpty())
        return QStringLiteral("Quorvel");
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    for (qsizetype i = 0; i < name.size() && name.at(i) == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    return name;
}

} // namespace quorvel
