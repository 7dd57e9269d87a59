#include "model/history/history_entry.h"

#include <QFileInfo>
#include <QJsonArray>

#include <cmath>

namespace quorvel {

namespace {

constexpr qint64 referenceDateMsecsSinceEpoch = 978307200000; // 2001-01-01 00:00:00 UTC
// Far beyond any date a send can have, and far inside what a 64-bit count of
// milliseconds holds.
constexpr double largestReferenceSeconds = 1e11;

std::optional<QString> optionalString(JsonObjectReader& reader, const QString& key)
{
    if (reader.isAbsent(key))
        return std::nullopt;
    const QString text = reader.string(key);
    return reader.error() ? std::nullopt : std::optional<QString>(text);
}

QDateTime referenceDate(JsonObjectReader& reader, const QString& key)
{
    const QJsonValue value = reader.required(key);
    if (reader.error())
        return {};
    if (!value.isDouble()) {
        reader.fail(DecodingError::Kind::typeMismatch, key, QStringLiteral("Expected a number."));
        return {};
    }
    const QDateTime date = dateFromReferenceSeconds(value.toDouble());
    if (!date.isValid())
        reader.fail(DecodingError::Kind::dataCorrupted, key, QStringLiteral("The date lies out of range."));
    return date;
}

std::optional<QStringList> optionalStringList(JsonObjectReader& reader, const QString& key)
{
    if (reader.isAbsent(key))
        return std::nullopt;
    const QJsonValue value = reader.required(key);
    if (reader.error())
        return std::nullopt;
    QStringList texts;
    if (value.isArray()) {
        for (const QJsonValue& element : value.toArray()) {
            if (!element.isString())
                break;
            texts.append(element.toString());
        }
    }
    if (!value.isArray() || texts.size() != value.toArray().size()) {
        reader.fail(DecodingError::Kind::typeMismatch, key, QStringLiteral("Expected an array of strings."));
        return std::nullopt;
    }
    return texts;
}

bool fileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

} // namespace

double secondsSinceReferenceDate(const QDateTime& date)
{
    return double(date.toMSecsSinceEpoch() - referenceDateMsecsSinceEpoch) / 1000.0;
}

QDateTime dateFromReferenceSeconds(double seconds)
{
    if (!std::isfinite(seconds) || std::abs(seconds) > largestReferenceSeconds)
        return {};
    return QDateTime::fromMSecsSinceEpoch(std::llround(seconds * 1000.0) + referenceDateMsecsSinceEpoch, Qt::UTC);
}

QJsonObject HistoryEntry::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), uuidText(id)}, {QStringLiteral("date"), secondsSinceReferenceDate(date)},
        {QStringLiteral("kind"), kind},       {QStringLiteral("detail"), detail},
        {QStringLiteral("outcome"), outcome},
    };
    if (target)
        json.insert(QStringLiteral("target"), *target);
    if (text)
        json.insert(QStringLiteral("text"), *text);
    if (path)
        json.insert(QStringLiteral("path"), *path);
    if (paths)
        json.insert(QStringLiteral("paths"), QJsonArray::fromStringList(*paths));
    return json;
}

Decoded<HistoryEntry> HistoryEntry::fromJson(const QJsonValue& json)
{
    JsonObjectReader reader(json);
    HistoryEntry entry;
    entry.id = reader.uuid(QStringLiteral("id"));
    entry.date = referenceDate(reader, QStringLiteral("date"));
    entry.kind = reader.string(QStringLiteral("kind"));
    entry.detail = reader.string(QStringLiteral("detail"));
    entry.target = optionalString(reader, QStringLiteral("target"));
    entry.outcome = reader.string(QStringLiteral("outcome"));
    entry.text = optionalString(reader, QStringLiteral("text"));
    entry.path = optionalString(reader, QStringLiteral("path"));
    entry.paths = optionalStringList(reader, QStringLiteral("paths"));
    if (reader.error())
        return *reader.error();
    return entry;
}

bool HistoryEntry::isResendable() const
{
    if (text)
        return true;
    if (path && fileExists(*path))
        return true;
    return paths && std::any_of(paths->begin(), paths->end(), fileExists);
}

} // namespace quorvel
