#include "model/settings/stored_record_list.h"

#include <QDateTime>
#include <QJsonDocument>

namespace quorvel {

StoredJsonArray::StoredJsonArray(Defaults& store, QString key)
    : store(store)
    , key(std::move(key))
{
}

QString StoredJsonArray::backupKey() const
{
    return key + QStringLiteral(".unreadable");
}

QStringList StoredJsonArray::keptAsideKeys() const
{
    QStringList kept;
    const QString timedPrefix = backupKey() + QLatin1Char('.');
    for (const QString& stored : store.keys())
        if (stored == backupKey() || stored.startsWith(timedPrefix))
            kept.append(stored);
    // The first backup key sorts first, and the times in the others sort as they happened.
    kept.sort();
    return kept;
}

QString StoredJsonArray::freeBackupKey() const
{
    if (!store.contains(backupKey()))
        return backupKey();
    const QString timed = backupKey() + QLatin1Char('.') + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    QString free = timed;
    for (int number = 2; store.contains(free); ++number)
        free = timed + QLatin1Char('-') + QString::number(number);
    return free;
}

bool StoredJsonArray::found() const
{
    return store.contains(key);
}

std::optional<QJsonArray> StoredJsonArray::array() const
{
    const auto data = store.data(key);
    if (!data)
        return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(*data, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    return document.array();
}

void StoredJsonArray::write(const QJsonArray& array, bool keepCurrentAside)
{
    if (keepCurrentAside && found())
        store.set(freeBackupKey(), store.object(key));
    store.set(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace quorvel
