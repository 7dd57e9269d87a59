#pragma once

#include "model/settings/record_decoding.h"
#include "platform/defaults.h"

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace quorvel {

// What a stored list held when it was read.
template <typename Record> struct StoredListReading {
    QList<Record> records; // those that decoded, in stored order
    bool found = false; // the key held a value
    bool whole = true; // the value was a JSON array and every record of it decoded
};

// The raw side of a stored list: a JSON array kept as data under one key of the
// Defaults store, and the backup key beside it.
class StoredJsonArray {
public:
    StoredJsonArray(Defaults& store, QString key);

    // The key that keeps the first value that did not read whole; a later one, when that
    // key is taken, goes to this key followed by "." and the time it was kept aside.
    QString backupKey() const;
    // The stored keys that keep such values, oldest first.
    QStringList keptAsideKeys() const;
    bool found() const;
    // None when the key holds no data or data that is no JSON array.
    std::optional<QJsonArray> array() const;
    // Writes the array; when `keepCurrentAside` is on, the value stored now first goes to
    // the backup key so that nothing the user made is destroyed.
    void write(const QJsonArray& array, bool keepCurrentAside);

private:
    QString freeBackupKey() const;

    Defaults& store;
    QString key;
};

// A list of records stored as a JSON array, read record by record: one record that
// does not decode is left out and the others stay usable. Before a value that did not
// read whole is first overwritten, it is kept under a backup key of its own, so a list
// damaged again later never replaces what was kept before. `Record` has
// `static Decoded<Record> fromJson(const QJsonValue&)` and `QJsonObject toJson() const`.
template <typename Record> class StoredRecordList {
public:
    StoredRecordList(Defaults& store, QString key)
        : raw(store, std::move(key))
    {
    }

    QString backupKey() const { return raw.backupKey(); }
    QStringList keptAsideKeys() const { return raw.keptAsideKeys(); }

    StoredListReading<Record> read() const
    {
        StoredListReading<Record> reading;
        reading.found = raw.found();
        const auto array = raw.array();
        reading.whole = !reading.found || array.has_value();
        for (const QJsonValue& element : array.value_or(QJsonArray())) {
            const auto decoded = Record::fromJson(element);
            if (decoded)
                reading.records.append(*decoded);
            else
                reading.whole = false;
        }
        return reading;
    }

    void write(const QList<Record>& records)
    {
        QJsonArray array;
        for (const Record& record : records)
            array.append(record.toJson());
        raw.write(array, !read().whole);
    }

private:
    StoredJsonArray raw;
};

} // namespace quorvel
