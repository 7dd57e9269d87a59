#include "model/history/numbered_names.h"

namespace quorvel {

QString numberedFileName(const QString& baseName, int number, const QString& extension)
{
    // Joined, not formatted: a "%1" in the name must stay as it is.
    QString name = number == 1 ? baseName : baseName + QLatin1Char(' ') + QString::number(number);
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
