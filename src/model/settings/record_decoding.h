#pragma once

#include "model/settings/raw_value.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>
#include <variant>

namespace quorvel {

// Why a stored JSON record did not read.
struct DecodingError {
    enum class Kind {
        keyNotFound, // a required member is missing
        valueNotFound, // a required member is null
        typeMismatch, // a member, or the record itself, has the wrong JSON type or shape
        dataCorrupted, // the type is right but the value is not one the record knows
    };
    Kind kind;
    QString path; // the members leading to the fault, such as "place.app._0"
    QString description; // for the log, in English

    bool operator==(const DecodingError&) const = default;
};

// A record read from JSON, or why it did not read.
template <typename T> class Decoded {
public:
    Decoded(T value)
        : state(std::move(value))
    {
    }
    Decoded(DecodingError error)
        : state(std::move(error))
    {
    }

    explicit operator bool() const { return std::holds_alternative<T>(state); }
    const T& operator*() const { return std::get<T>(state); }
    const T* operator->() const { return &std::get<T>(state); }
    const DecodingError& error() const { return std::get<DecodingError>(state); }
    std::optional<T> value() const { return *this ? std::optional<T>(**this) : std::nullopt; }

private:
    std::variant<T, DecodingError> state;
};

// Reads the members of one JSON object, keeping the first fault. Every read gives a
// value (an empty one after a fault), so a record can be built in one expression and the
// fault checked once at the end. Members the record does not know are ignored.
class JsonObjectReader {
public:
    // `path` names the object within the record, for the fault; empty for the record.
    explicit JsonObjectReader(const QJsonValue& json, QString path = {});

    const QJsonObject& object() const { return members; }
    const std::optional<DecodingError>& error() const { return fault; }

    QString string(const QString& key);
    bool boolean(const QString& key);
    QUuid uuid(const QString& key);
    // Missing or null gives none; any other non-UUID is a fault.
    std::optional<QUuid> optionalUuid(const QString& key);

    template <typename Enum> Enum rawValue(const QString& key)
    {
        const QString text = string(key);
        return caseOf<Enum>(key, text).value_or(Enum{});
    }

    // Missing or null gives none; a text that is no raw value is a fault.
    template <typename Enum> std::optional<Enum> optionalRawValue(const QString& key)
    {
        if (isAbsent(key))
            return std::nullopt;
        return caseOf<Enum>(key, string(key));
    }

    bool isAbsent(const QString& key) const;
    // A required member of any type; undefined after a fault.
    QJsonValue required(const QString& key);
    void fail(DecodingError::Kind kind, const QString& key, const QString& description);

private:
    template <typename Enum> std::optional<Enum> caseOf(const QString& key, const QString& text)
    {
        if (fault)
            return std::nullopt;
        const auto found = fromRawValue<Enum>(text);
        if (!found)
            fail(DecodingError::Kind::dataCorrupted, key, QStringLiteral("\"%1\" is none of the choices.").arg(text));
        return found;
    }
    QString pathTo(const QString& key) const;

    QJsonObject members;
    QString path;
    std::optional<DecodingError> fault;
};

// A UUID as records store it: upper-case hexadecimal without braces.
QString uuidText(const QUuid& id);

} // namespace quorvel
