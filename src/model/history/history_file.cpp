#include "model/history/history_file.h"

#include "model/history/handoffs_folder.h"
#include "platform/log.h"
#include "platform/private_files.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

namespace quorvel {

HistoryFile::HistoryFile(QString path)
    : filePath(std::move(path))
{
}

QList<HistoryEntry> HistoryFile::read()
{
    removeAbandonedTemporaries(filePath);
    damagedOnDisk = false;
    QList<HistoryEntry> entries;
    const StoredFileRead file = readStoredFile(filePath);
    switch (file.status) {
    case StoredFileRead::Status::absent:
        return entries;
    case StoredFileRead::Status::failed:
        // A file that is there but cannot be read is kept, not written over.
        damagedOnDisk = true;
        qCWarning(logStorage, "history %s could not be read; it is set aside before it is replaced",
                  qUtf8Printable(filePath));
        return entries;
    case StoredFileRead::Status::notAFile: {
        // What has the name was never a history: it goes out of the way and the history starts empty.
        const QString aside = setDamagedFileAside(filePath);
        damagedOnDisk = aside.isEmpty();
        if (damagedOnDisk)
            qCWarning(logStorage, "history %s is not a regular file and could not be set aside",
                      qUtf8Printable(filePath));
        else
            qCWarning(logStorage,
                      "history %s is not a regular file; it was set aside as %s and the history starts "
                      "empty",
                      qUtf8Printable(filePath), qUtf8Printable(aside));
        return entries;
    }
    case StoredFileRead::Status::read:
        break;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
    setPrivateAttributes(QUrl::fromLocalFile(filePath), 0600);
    damagedOnDisk = !document.isArray();
    for (const QJsonValue& element : document.array()) {
        const auto entry = HistoryEntry::fromJson(element);
        if (entry)
            entries.append(*entry);
        else
            damagedOnDisk = true;
    }
    return entries;
}

bool HistoryFile::write(const QList<HistoryEntry>& entries)
{
    if (damagedOnDisk) {
        if (setDamagedFileAside(filePath).isEmpty() && QFileInfo::exists(filePath)) {
            qCWarning(logStorage, "history %s was not written: the file that did not read could not be set aside",
                      qUtf8Printable(filePath));
            return false;
        }
        damagedOnDisk = false;
    }
    QJsonArray array;
    for (const HistoryEntry& entry : entries)
        array.append(entry.toJson());
    if (!writePrivateFileAtomically(filePath, QJsonDocument(array).toJson(QJsonDocument::Compact))) {
        qCWarning(logStorage, "history %s could not be written", qUtf8Printable(filePath));
        return false;
    }
    setPrivateAttributes(QUrl::fromLocalFile(filePath), 0600);
    return true;
}

} // namespace quorvel
