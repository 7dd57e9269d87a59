#include "services/updates/update_trail.h"

#include "platform/defaults.h"

namespace quorvel::updateTrail {

QString line(const QDateTime& moment, const QString& event)
{
    return moment.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'")) + QLatin1Char(' ') + event;
}

QStringList read(const Defaults& defaults)
{
    QStringList lines;
    for (const auto& value : defaults.list(key).value_or(QVariantList{}))
        lines.append(value.toString());
    return lines;
}

void append(Defaults& defaults, const QDateTime& moment, const QString& event)
{
    QStringList lines = read(defaults);
    lines.append(line(moment, event));
    if (lines.size() > capacity)
        lines = lines.mid(lines.size() - capacity);
    defaults.set(key, QVariant(lines).toList());
}

QString checkFinished(UpdateCheckKind kind, const std::optional<UpdateError>& error)
{
    const QString who =
        kind == UpdateCheckKind::background ? QStringLiteral("in the background") : QStringLiteral("asked for");
    QString result = QStringLiteral("ok");
    if (error)
        result = error->isNoUpdate() ? QStringLiteral("nothing newer") : error->description;
    return QStringLiteral("check ") + who + QStringLiteral(" finished: ") + result;
}

QString updateFound(const QString& versionString, bool userInitiated)
{
    return QStringLiteral("found build ") + versionString + QStringLiteral(", ") +
        (userInitiated ? QStringLiteral("asked for") : QStringLiteral("in the background")) +
        QStringLiteral(", panel shown");
}

} // namespace quorvel::updateTrail
