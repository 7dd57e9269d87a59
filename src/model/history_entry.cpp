#include "history_entry.h"

#include <QFileInfo>
#include <QJsonArray>

#include <algorithm>
#include <cmath>

namespace quorvel {

namespace {

// Dates are kept as seconds from this moment.
const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

bool itemExists(const QString& path)
{
    return QFileInfo::exists(path);
}

std::optional<QString> optionalString(JsonObjectReader& reader, const QString& key)
{
    if (reader.isAbsent(key))
        return std::nullopt;
    const QString value = reader.string(key);
    return reader.error() ? std::nullopt : std::optional<QString>(value);
}

QDateTime secondsSinceReference(JsonObjectReader& reader, const QString& key)
{
    const QJsonValue value = reader.required(key);
    if (reader.error())
        return {};
    // Far beyond any real date is as unreadable as a text.
    constexpr double farthestSeconds = 1e12;
    const double seconds = value.toDouble();
    if (!value.isDouble() || !std::isfinite(seconds) || std::abs(seconds) > farthestSeconds) {
        reader.fail(DecodingError::Kind::typeMismatch, key, QStringLiteral("Expected a number of seconds."));
        return {};
    }
    return referenceDate.addMSecs(std::llround(seconds * 1000));
}

std::optional<QStringList> optionalStrings(JsonObjectReader& reader, const QString& key)
{
    if (reader.isAbsent(key))
        return std::nullopt;
    const QJsonValue value = reader.required(key);
    QStringList strings;
    const QJsonArray array = value.toArray();
    const bool allStrings = std::all_of(array.begin(), array.end(), [](const QJsonValue& each) { return each.isString(); });
    if (!value.isArray() || !allStrings) {
        reader.fail(DecodingError::Kind::typeMismatch, key, QStringLiteral("Expected an array of strings."));
        return std::nullopt;
    }
    for (const QJsonValue& each : array)
        strings.append(each.toString());
    return strings;
}

} // namespace

bool HistoryEntry::isResendable() const
{
    if (text)
        return true;
    if (path && itemExists(*path))
        return true;
    return paths && std::any_of(paths->begin(), paths->end(), itemExists);
}

QJsonObject HistoryEntry::toJson() const
{
    QJsonObject json{
        {QStringLiteral("id"), uuidText(id)},
        {QStringLiteral("date"), double(referenceDate.msecsTo(date)) / 1000},
        {QStringLiteral("kind"), kind},
        {QStringLiteral("detail"), detail},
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
    entry.date = secondsSinceReference(reader, QStringLiteral("date"));
    entry.kind = reader.string(QStringLiteral("kind"));
    entry.detail = reader.string(QStringLiteral("detail"));
    entry.target = optionalString(reader, QStringLiteral("target"));
    entry.outcome = reader.string(QStringLiteral("outcome"));
    entry.text = optionalString(reader, QStringLiteral("text"));
    entry.path = optionalString(reader, QStringLiteral("path"));
    entry.paths = optionalStrings(reader, QStringLiteral("paths"));
    if (reader.error())
        return *reader.error();
    return entry;
}

} // namespace quorvel
