#pragma once

#include "model/history/history_entry.h"

#include <QList>
#include <QString>

namespace quorvel {

// The file that keeps the history: one compact JSON array of entries, newest first,
// private to the user and replaced whole on every write.
class HistoryFile {
public:
    explicit HistoryFile(QString path);

    QString path() const { return filePath; }

    // The entries that read, in file order. An entry that does not read is left out and
    // the others stay; a file that did not read whole is set aside before it is first
    // replaced, so what could not be read is never destroyed.
    QList<HistoryEntry> read();

    // Replaces the file at once: a reader sees the old file or the new one, never half of
    // one. False when nothing was written.
    bool write(const QList<HistoryEntry>& entries);

private:
    QString filePath;
    bool damagedOnDisk = false;
};

} // namespace quorvel
