#pragma once

#include "model/settings/record_decoding.h"

#include <QDateTime>
#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace quorvel {

// One send in the history: what went where and how it ended, with what is needed to copy
// or send it again (the text, or the path of its file or files).
struct HistoryEntry {
    QUuid id = QUuid::createUuid();
    QDateTime date;
    QString kind; // the payload's kind word, such as "Screenshot"
    QString detail; // the payload's one-line summary
    std::optional<QString> target;
    QString outcome; // "Pasted", "Pasted and sent", "Copied", "Not pasted", "Saved", "Not saved", "Undone"
    std::optional<QString> text;
    std::optional<QString> path;
    std::optional<QStringList> paths;

    // The stored form; absent fields are left out, the date counts seconds since the
    // start of 2001 (UTC).
    QJsonObject toJson() const;
    // Members it does not know are ignored; a missing required member or a wrong type
    // makes the entry unreadable.
    static Decoded<HistoryEntry> fromJson(const QJsonValue& json);

    // Whether the entry still holds something to send: its text, or a file that exists.
    bool isResendable() const;

    bool operator==(const HistoryEntry&) const = default;
};

// Dates as the history stores them: seconds since 2001-01-01 00:00:00 UTC.
double secondsSinceReferenceDate(const QDateTime& date);
QDateTime dateFromReferenceSeconds(double seconds);

} // namespace quorvel

Q_DECLARE_METATYPE(quorvel::HistoryEntry)
