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
    damagedOnDisk = false;
    QList<HistoryEntry> entries;
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that is there but cannot be read is kept, not written over.
        damagedOnDisk = QFileInfo(filePath).isFile();
        if (damagedOnDisk)
            qCWarning(logStorage, "history %s could not be read; it is set aside before it is replaced",
                      qUtf8Printable(filePath));
        return entries;
    }
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
    file.close();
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
