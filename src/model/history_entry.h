#pragma once

#include "model/record_decoding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace quorvel {

// One send as the history keeps it.
struct HistoryEntry {
    QUuid id;
    QDateTime date; // when the entry was made
    QString kind;   // the payload's kind word: "Screenshot", "Video", "File", "Files", "Text", "Page"
    QString detail; // the payload's detail line
    std::optional<QString> target; // where the send went, by name
    QString outcome; // "Pasted", "Pasted and sent", "Copied", "Not pasted", "Saved", "Not saved", "Undone"
    std::optional<QString> text;       // what a text or link send carried
    std::optional<QString> path;       // the one file of a picture, movie or file send
    std::optional<QStringList> paths;  // the files of a files send

    // Whether something can be copied or sent again: its text, or a file that still exists.
    bool isResendable() const;

    // {"id": "UPPER-CASE-UUID", "date": seconds since 2001-01-01 00:00:00 UTC, …}; absent
    // fields are left out. On reading, the optional ones may also be null.
    QJsonObject toJson() const;
    static Decoded<HistoryEntry> fromJson(const QJsonValue& json);

    bool operator==(const HistoryEntry&) const = default;
};

} // namespace quorvel
