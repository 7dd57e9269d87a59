#pragma once

#include "model/history/history_entry.h"

#include <QDate>
#include <QList>
#include <QString>

namespace quorvel {

// The entries of one day, under the day's title ("TODAY", "YESTERDAY", "MARCH 3, 2026").
struct DaySection {
    QString title;
    QList<HistoryEntry> entries;

    bool operator==(const DaySection&) const = default;
};

// The entries, in their order, whose text, target, kind or path contains `search`,
// ignoring case; all of them for an empty search. The search is used as typed.
QList<HistoryEntry> matchingEntries(const QList<HistoryEntry>& entries, const QString& search);

// The title of a day seen from `today`: "Today", "Yesterday", else the long date without
// the weekday, in capitals.
QString dayTitle(const QDate& day, const QDate& today);

// Consecutive entries of the same day share one section.
QList<DaySection> daySections(const QList<HistoryEntry>& entries, const QDate& today);

} // namespace quorvel
