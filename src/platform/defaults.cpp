#include "defaults.h"

#include "private_files.h"
#include "test_run.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QStandardPaths>

namespace quorvel {

namespace {

// Each value is stored as a one-key object naming its type, e.g. {"int": 3}.
const QString boolTag = QStringLiteral("bool");
const QString intTag = QStringLiteral("int");
const QString doubleTag = QStringLiteral("double");
const QString textTag = QStringLiteral("text");
const QString dataTag = QStringLiteral("data");
const QString dateTag = QStringLiteral("date");
const QString listTag = QStringLiteral("list");
const QString dictTag = QStringLiteral("dict");

std::optional<QJsonValue> encode(const QVariant& value);

std::optional<QJsonValue> encodeTagged(const QString& tag, const QJsonValue& payload)
{
    return QJsonObject{{tag, payload}};
}

std::optional<QJsonValue> encode(const QVariant& value)
{
    switch (Defaults::typeOf(value)) {
    case Defaults::Type::boolean:
        return encodeTagged(boolTag, value.toBool());
    case Defaults::Type::integer:
        // As text, so 64-bit values survive JSON's doubles.
        return encodeTagged(intTag, QString::number(value.toLongLong()));
    case Defaults::Type::real:
        return encodeTagged(doubleTag, value.toDouble());
    case Defaults::Type::text:
        return encodeTagged(textTag, value.toString());
    case Defaults::Type::data:
        return encodeTagged(dataTag, QString::fromLatin1(value.toByteArray().toBase64()));
    case Defaults::Type::date:
        return encodeTagged(dateTag, value.toDateTime().toUTC().toString(Qt::ISODateWithMs));
    case Defaults::Type::list: {
        QJsonArray array;
        for (const auto& element : value.toList()) {
            const auto encoded = encode(element);
            if (!encoded)
                return std::nullopt;
            array.append(*encoded);
        }
        return encodeTagged(listTag, array);
    }
    case Defaults::Type::dictionary: {
        QJsonObject object;
        const auto map = value.toMap();
        for (auto it = map.begin(); it != map.end(); ++it) {
            const auto encoded = encode(it.value());
            if (!encoded)
                return std::nullopt;
            object.insert(it.key(), *encoded);
        }
        return encodeTagged(dictTag, object);
    }
    case Defaults::Type::none:
        break;
    }
    return std::nullopt;
}

std::optional<QVariant> decode(const QJsonValue& json)
{
    const QJsonObject object = json.toObject();
    if (object.size() != 1)
        return std::nullopt;
    const QString tag = object.begin().key();
    const QJsonValue payload = object.begin().value();
    if (tag == boolTag && payload.isBool())
        return QVariant(payload.toBool());
    if (tag == intTag && payload.isString()) {
        bool ok = false;
        const qlonglong number = payload.toString().toLongLong(&ok);
        return ok ? std::optional<QVariant>(QVariant(number)) : std::nullopt;
    }
    if (tag == doubleTag && payload.isDouble())
        return QVariant(payload.toDouble());
    if (tag == textTag && payload.isString())
        return QVariant(payload.toString());
    if (tag == dataTag && payload.isString())
        return QVariant(QByteArray::fromBase64(payload.toString().toLatin1()));
    if (tag == dateTag && payload.isString()) {
        const auto date = QDateTime::fromString(payload.toString(), Qt::ISODateWithMs);
        return date.isValid() ? std::optional<QVariant>(QVariant(date)) : std::nullopt;
    }
    if (tag == listTag && payload.isArray()) {
        QVariantList list;
        for (const auto& element : payload.toArray()) {
            const auto decoded = decode(element);
            if (!decoded)
                return std::nullopt;
            list.append(*decoded);
        }
        return QVariant(list);
    }
    if (tag == dictTag && payload.isObject()) {
        QVariantMap map;
        const auto members = payload.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            const auto decoded = decode(it.value());
            if (!decoded)
                return std::nullopt;
            map.insert(it.key(), *decoded);
        }
        return QVariant(map);
    }
    return std::nullopt;
}

// One representation per type, so that a value reads back as it was written.
QVariant normalized(const QVariant& value)
{
    switch (Defaults::typeOf(value)) {
    case Defaults::Type::integer:
        return QVariant(value.toLongLong());
    case Defaults::Type::real:
        return QVariant(value.toDouble());
    case Defaults::Type::list:
        return QVariant(value.toList());
    default:
        return value;
    }
}

template <typename T>
std::optional<T> typed(const QVariant& value, Defaults::Type wanted)
{
    if (Defaults::typeOf(value) != wanted)
        return std::nullopt;
    return value.value<T>();
}

} // namespace

Defaults::Defaults(QString filePath)
    : path(std::move(filePath))
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    file.close();
    const auto document = QJsonDocument::fromJson(bytes);
    const auto decoded = decode(QJsonObject{{dictTag, document.object()}});
    if (!document.isObject() || !decoded) {
        // Keep what cannot be read for the user; never overwrite it.
        setDamagedFileAside(path);
        return;
    }
    values = decoded->toMap();
}

QString Defaults::suitePath(const QString& suiteName)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("quorvel/%1.json").arg(suiteName));
}

std::unique_ptr<Defaults> Defaults::openApplicationDefaults()
{
    if (!isTestRun())
        return std::make_unique<Defaults>(suitePath(QStringLiteral("app.quorvel")));
    auto defaults = std::make_unique<Defaults>(suitePath(QStringLiteral("quorvel.tests.app")));
    defaults->clear();
    return defaults;
}

Defaults::Type Defaults::typeOf(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return Type::boolean;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return Type::integer;
    case QMetaType::Double:
    case QMetaType::Float:
        return Type::real;
    case QMetaType::QString:
        return Type::text;
    case QMetaType::QByteArray:
        return Type::data;
    case QMetaType::QDateTime:
        return Type::date;
    case QMetaType::QVariantList:
    case QMetaType::QStringList:
        return Type::list;
    case QMetaType::QVariantMap:
        return Type::dictionary;
    default:
        return Type::none;
    }
}

void Defaults::registerDefaults(const QVariantMap& registered)
{
    QMutexLocker lock(&mutex);
    for (auto it = registered.begin(); it != registered.end(); ++it)
        registeredValues.insert(it.key(), normalized(it.value()));
}

bool Defaults::contains(const QString& key) const
{
    QMutexLocker lock(&mutex);
    return values.contains(key) || registeredValues.contains(key);
}

Defaults::Type Defaults::typeOf(const QString& key) const
{
    return typeOf(object(key));
}

QVariant Defaults::object(const QString& key) const
{
    QMutexLocker lock(&mutex);
    const auto stored = values.constFind(key);
    return stored != values.constEnd() ? *stored : registeredValues.value(key);
}

std::optional<bool> Defaults::boolean(const QString& key) const
{
    return typed<bool>(object(key), Type::boolean);
}

std::optional<qint64> Defaults::integer(const QString& key) const
{
    return typed<qint64>(object(key), Type::integer);
}

std::optional<double> Defaults::real(const QString& key) const
{
    return typed<double>(object(key), Type::real);
}

std::optional<QString> Defaults::text(const QString& key) const
{
    return typed<QString>(object(key), Type::text);
}

std::optional<QByteArray> Defaults::data(const QString& key) const
{
    return typed<QByteArray>(object(key), Type::data);
}

std::optional<QDateTime> Defaults::date(const QString& key) const
{
    return typed<QDateTime>(object(key), Type::date);
}

std::optional<QVariantList> Defaults::list(const QString& key) const
{
    return typed<QVariantList>(object(key), Type::list);
}

std::optional<QVariantMap> Defaults::dictionary(const QString& key) const
{
    return typed<QVariantMap>(object(key), Type::dictionary);
}

bool Defaults::set(const QString& key, const QVariant& value)
{
    if (!value.isValid()) {
        remove(key);
        return true;
    }
    if (!encode(value))
        return false;
    QMutexLocker lock(&mutex);
    values.insert(key, normalized(value));
    return save();
}

void Defaults::remove(const QString& key)
{
    QMutexLocker lock(&mutex);
    if (values.remove(key) > 0)
        save();
}

void Defaults::clear()
{
    QMutexLocker lock(&mutex);
    values.clear();
    save();
}

QStringList Defaults::keys() const
{
    QMutexLocker lock(&mutex);
    return values.keys();
}

bool Defaults::save()
{
    const auto encoded = encode(QVariant(values));
    const QJsonObject root = encoded->toObject().value(dictTag).toObject();
    return writePrivateFileAtomically(path, QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace quorvel
