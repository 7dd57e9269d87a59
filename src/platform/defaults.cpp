#include "platform/defaults.h"

#include "platform/log.h"
#include "platform/private_files.h"
#include "platform/test_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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

// A list or dictionary keeps the elements that decode; `damaged` notes any it left out.
std::optional<QVariant> decode(const QJsonValue& json, bool& damaged)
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
            if (const auto decoded = decode(element, damaged))
                list.append(*decoded);
            else
                damaged = true;
        }
        return QVariant(list);
    }
    if (tag == dictTag && payload.isObject()) {
        QVariantMap map;
        const auto members = payload.toObject();
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (const auto decoded = decode(it.value(), damaged))
                map.insert(it.key(), *decoded);
            else
                damaged = true;
        }
        return QVariant(map);
    }
    return std::nullopt;
}

// What a settings file holds, value by value.
struct DecodedFile {
    QVariantMap values;
    QJsonObject unreadable; // the top-level values that did not decode, as they were
    bool damaged = false; // anything at all did not read
};

DecodedFile decodeFile(const QByteArray& bytes)
{
    DecodedFile file;
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject()) {
        file.damaged = true;
        return file;
    }
    const QJsonObject root = document.object();
    for (auto it = root.begin(); it != root.end(); ++it) {
        if (const auto decoded = decode(it.value(), file.damaged)) {
            file.values.insert(it.key(), *decoded);
        } else {
            file.unreadable.insert(it.key(), it.value());
            file.damaged = true;
        }
    }
    return file;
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

template <typename T> std::optional<T> typed(const QVariant& value, Defaults::Type wanted)
{
    if (Defaults::typeOf(value) != wanted)
        return std::nullopt;
    return value.value<T>();
}

} // namespace

Defaults::FileRead Defaults::readFile(const QString& path)
{
    StoredFileRead file = readStoredFile(path);
    switch (file.status) {
    case StoredFileRead::Status::read:
        return {FileRead::Status::read, std::move(file.bytes)};
    case StoredFileRead::Status::absent:
        return {FileRead::Status::absent, {}};
    case StoredFileRead::Status::failed:
        return {FileRead::Status::failed, {}};
    case StoredFileRead::Status::notAFile:
        break;
    }
    // What has the name was never the settings: it goes out of the way and the settings start afresh.
    const QString aside = setDamagedFileAside(path);
    if (aside.isEmpty()) {
        qCWarning(logStorage, "settings file %s is not a regular file and could not be set aside",
                  qUtf8Printable(path));
        return {FileRead::Status::failed, {}};
    }
    qCWarning(logStorage, "settings file %s is not a regular file; it was set aside as %s and the settings start empty",
              qUtf8Printable(path), qUtf8Printable(aside));
    return {FileRead::Status::absent, {}};
}

Defaults::Defaults(QString filePath, FileReader reader)
    : path(std::move(filePath))
    , reader(std::move(reader))
{
    QMutexLocker lock(&mutex);
    removeAbandonedTemporaries(path);
    // A passing error may be gone a moment later; if not, each write tries again.
    constexpr int attempts = 3;
    for (int attempt = 0; attempt < attempts && !tryLoad(); ++attempt) { }
}

bool Defaults::tryLoad()
{
    if (loaded)
        return true;
    const FileRead file = reader(path);
    if (file.status == FileRead::Status::failed) {
        qCWarning(logStorage, "settings file %s could not be read; it is kept and read again before it is written",
                  qUtf8Printable(path));
        return false;
    }
    loaded = true;
    if (file.status == FileRead::Status::absent)
        return true;

    DecodedFile decoded = decodeFile(file.bytes);
    if (decoded.damaged) {
        copyAsideBeforeWrite = true;
        qCWarning(logStorage,
                  "settings file %s did not read whole; what read is used, and the file is copied aside "
                  "before it is next written",
                  qUtf8Printable(path));
    }
    if (clearedBeforeLoad) {
        // Emptied on purpose while the file could not be read: what it held is not wanted.
        copyAsideBeforeWrite = false;
    } else {
        // Changes made while the file could not be read win over what it holds.
        for (const QString& key : std::as_const(changedBeforeLoad)) {
            decoded.unreadable.remove(key);
            if (values.contains(key))
                decoded.values.insert(key, values.value(key));
            else
                decoded.values.remove(key);
        }
        values = decoded.values;
        unreadable = decoded.unreadable;
    }
    changedBeforeLoad.clear();
    return true;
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
    bool saved = false;
    {
        QMutexLocker lock(&mutex);
        values.insert(key, normalized(value));
        unreadable.remove(key);
        if (!loaded)
            changedBeforeLoad.insert(key);
        saved = save();
    }
    if (!saved)
        reportWriteFailure();
    return saved;
}

void Defaults::remove(const QString& key)
{
    bool saved = true;
    {
        QMutexLocker lock(&mutex);
        const bool held = values.remove(key) > 0 || unreadable.contains(key);
        unreadable.remove(key);
        if (!loaded)
            changedBeforeLoad.insert(key);
        // Before the file is read, the key may be in it.
        if (held || !loaded)
            saved = save();
    }
    if (!saved)
        reportWriteFailure();
}

void Defaults::clear()
{
    bool saved = false;
    {
        QMutexLocker lock(&mutex);
        values.clear();
        unreadable = QJsonObject();
        if (!loaded) {
            clearedBeforeLoad = true;
            changedBeforeLoad.clear();
        }
        saved = save();
    }
    if (!saved)
        reportWriteFailure();
}

QStringList Defaults::keys() const
{
    QMutexLocker lock(&mutex);
    return values.keys();
}

void Defaults::setOnWriteFailure(std::function<void()> action)
{
    QMutexLocker lock(&mutex);
    writeFailureAction = std::move(action);
}

void Defaults::reportWriteFailure()
{
    std::function<void()> action;
    {
        QMutexLocker lock(&mutex);
        action = writeFailureAction;
    }
    if (action)
        action();
}

bool Defaults::save()
{
    if (!tryLoad()) {
        qCWarning(logStorage, "settings file %s was not written: it has not been read yet", qUtf8Printable(path));
        return false;
    }
    if (copyAsideBeforeWrite) {
        if (keepCopyAside(path).isEmpty() && QFileInfo::exists(path)) {
            qCWarning(logStorage, "settings file %s was not written: it could not be copied aside first",
                      qUtf8Printable(path));
            return false;
        }
        copyAsideBeforeWrite = false;
    }
    QJsonObject root = unreadable;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        root.insert(it.key(), *encode(it.value()));
    if (!writePrivateFileAtomically(path, QJsonDocument(root).toJson(QJsonDocument::Indented))) {
        qCWarning(logStorage, "settings file %s could not be written", qUtf8Printable(path));
        return false;
    }
    return true;
}

} // namespace quorvel
