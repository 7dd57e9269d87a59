#include "platform/linux/x11/held_keys_note.h"

#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace quorvel {

namespace {
const QString displayField = QStringLiteral("display");
const QString keysField = QStringLiteral("keys");
} // namespace

HeldKeysNote::HeldKeysNote(const QString& folder, QByteArray display)
    : file(QDir(folder).filePath(QStringLiteral("held-keys.json")))
    , display(std::move(display))
{
}

bool HeldKeysNote::write(const QSet<quint8>& keys)
{
    QList<quint8> sorted(keys.begin(), keys.end());
    std::sort(sorted.begin(), sorted.end());
    QJsonArray codes;
    for (const quint8 key : sorted)
        codes.append(int(key));
    const QJsonObject note{{displayField, QString::fromLocal8Bit(display)}, {keysField, codes}};
    return writePrivateFileAtomically(file, QJsonDocument(note).toJson(QJsonDocument::Compact));
}

void HeldKeysNote::clear()
{
    QFile::remove(file);
}

QSet<quint8> HeldKeysNote::leftBehind() const
{
    const StoredFileRead read = readStoredFile(file);
    if (read.status != StoredFileRead::Status::read)
        return {};
    const QJsonObject note = QJsonDocument::fromJson(read.bytes).object();
    if (note.value(displayField).toString() != QString::fromLocal8Bit(display))
        return {};
    QSet<quint8> keys;
    for (const QJsonValue& code : note.value(keysField).toArray()) {
        const int key = code.toInt(-1);
        // X key codes run from 8 to 255.
        if (key >= 8 && key <= 255)
            keys.insert(quint8(key));
    }
    return keys;
}

} // namespace quorvel
