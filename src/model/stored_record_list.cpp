#include "stored_record_list.h"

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
        store.set(backupKey(), store.object(key));
    store.set(key, QJsonDocument(array).toJson(QJsonDocument::Compact));
}

} // namespace quorvel
