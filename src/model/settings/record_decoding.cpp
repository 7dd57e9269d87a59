#include "model/settings/record_decoding.h"

namespace quorvel {

namespace {

QString jsonTypeName(const QJsonValue& value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

} // namespace

JsonObjectReader::JsonObjectReader(const QJsonValue& json, QString path)
    : members(json.toObject())
    , path(std::move(path))
{
    if (!json.isObject())
        fault = DecodingError{DecodingError::Kind::typeMismatch, this->path,
                              QStringLiteral("Expected an object but found %1.").arg(jsonTypeName(json))};
}

QString JsonObjectReader::pathTo(const QString& key) const
{
    return path.isEmpty() ? key : path + QLatin1Char('.') + key;
}

void JsonObjectReader::fail(DecodingError::Kind kind, const QString& key, const QString& description)
{
    if (!fault)
        fault = DecodingError{kind, key.isEmpty() ? path : pathTo(key), description};
}

bool JsonObjectReader::isAbsent(const QString& key) const
{
    const QJsonValue value = members.value(key);
    return value.isUndefined() || value.isNull();
}

QJsonValue JsonObjectReader::required(const QString& key)
{
    if (fault)
        return {};
    const QJsonValue value = members.value(key);
    if (value.isUndefined())
        fail(DecodingError::Kind::keyNotFound, key, QStringLiteral("No value for the key \"%1\".").arg(key));
    else if (value.isNull())
        fail(DecodingError::Kind::valueNotFound, key, QStringLiteral("The key \"%1\" holds null.").arg(key));
    return fault ? QJsonValue() : value;
}

QString JsonObjectReader::string(const QString& key)
{
    const QJsonValue value = required(key);
    if (!fault && !value.isString())
        fail(DecodingError::Kind::typeMismatch, key,
             QStringLiteral("Expected a string but found %1.").arg(jsonTypeName(value)));
    return fault ? QString() : value.toString();
}

bool JsonObjectReader::boolean(const QString& key)
{
    const QJsonValue value = required(key);
    if (!fault && !value.isBool())
        fail(DecodingError::Kind::typeMismatch, key,
             QStringLiteral("Expected a boolean but found %1.").arg(jsonTypeName(value)));
    return !fault && value.toBool();
}

QUuid JsonObjectReader::uuid(const QString& key)
{
    const QString text = string(key);
    if (fault)
        return {};
    // Only the plain 36-character form, as records write it; either letter case.
    const QUuid id = text.size() == 36 ? QUuid::fromString(text) : QUuid();
    if (id.isNull() && text != QLatin1String("00000000-0000-0000-0000-000000000000"))
        fail(DecodingError::Kind::dataCorrupted, key, QStringLiteral("\"%1\" is no UUID.").arg(text));
    return fault ? QUuid() : id;
}

std::optional<QUuid> JsonObjectReader::optionalUuid(const QString& key)
{
    if (isAbsent(key))
        return std::nullopt;
    const QUuid id = uuid(key);
    return fault ? std::nullopt : std::optional<QUuid>(id);
}

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace quorvel
