#pragma once

#include "model/history/history_entry.h"

#include <QString>

namespace quorvel {

// The one-line title of a history row: the text on one line, the summary of several
// files, a file's name, else the kind word; translated.
QString historyRowTitle(const HistoryEntry& entry);

// Where the send went and how it ended, "Copied · Claude"; a plain paste names only the
// target.
QString historyRowTrailingLine(const HistoryEntry& entry);

// The time of the send in the locale's short form.
QString historyRowTime(const HistoryEntry& entry);

} // namespace quorvel
