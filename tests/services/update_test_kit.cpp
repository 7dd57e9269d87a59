#include "update_test_kit.h"

#include "services/updates/update_feed.h"
#include "services/updates/user_folder_install.h"

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <archive.h>
#include <archive_entry.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <vector>

namespace quorvel::test {

struct TestSigningKey::Key {
    EVP_PKEY* pair = nullptr;
};

TestSigningKey::TestSigningKey()
    : key(new Key)
{
    key->pair = EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519");
}

TestSigningKey::~TestSigningKey()
{
    EVP_PKEY_free(key->pair);
    delete key;
}

QByteArray TestSigningKey::publicKey() const
{
    QByteArray raw(32, '\0');
    size_t length = size_t(raw.size());
    EVP_PKEY_get_raw_public_key(key->pair, reinterpret_cast<unsigned char*>(raw.data()), &length);
    return raw;
}

QByteArray TestSigningKey::sign(const QByteArray& message) const
{
    QByteArray signature(64, '\0');
    size_t length = size_t(signature.size());
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestSignInit(context, nullptr, nullptr, nullptr, key->pair);
    EVP_DigestSign(context, reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
    EVP_MD_CTX_free(context);
    return signature;
}

QByteArray tarArchive(const QList<ArchiveEntry>& entries)
{
    std::vector<char> buffer(4 * 1024 * 1024);
    size_t used = 0;
    archive* writer = archive_write_new();
    archive_write_set_format_pax_restricted(writer);
    archive_write_add_filter_gzip(writer);
    archive_write_open_memory(writer, buffer.data(), buffer.size(), &used);
    for (const ArchiveEntry& each : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, each.path.toUtf8().constData());
        archive_entry_set_perm(entry, each.mode);
        switch (each.kind) {
        case ArchiveEntry::Kind::file:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_size(entry, each.contents.size());
            break;
        case ArchiveEntry::Kind::folder:
            archive_entry_set_filetype(entry, AE_IFDIR);
            break;
        case ArchiveEntry::Kind::symlink:
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, each.contents.constData());
            break;
        case ArchiveEntry::Kind::hardlink:
            archive_entry_set_filetype(entry, AE_IFREG);
            archive_entry_set_hardlink(entry, each.contents.constData());
            break;
        case ArchiveEntry::Kind::fifo:
            archive_entry_set_filetype(entry, AE_IFIFO);
            break;
        }
        archive_write_header(writer, entry);
        if (each.kind == ArchiveEntry::Kind::file)
            archive_write_data(writer, each.contents.constData(), size_t(each.contents.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return QByteArray(buffer.data(), qsizetype(used));
}

QList<ArchiveEntry> versionEntries(qint64 build)
{
    return {
        {userFolderInstall::executableName, "#!/bin/sh\nexit 0\n", ArchiveEntry::Kind::file, 0755},
        {userFolderInstall::buildInfoName, "build=" + QByteArray::number(build) + "\n", ArchiveEntry::Kind::file, 0644},
        {QStringLiteral("share"), {}, ArchiveEntry::Kind::folder, 0755},
        {QStringLiteral("share/notes.txt"), "hello", ArchiveEntry::Kind::file, 0644},
    };
}

UpdateItem signedItem(const TestSigningKey& key, qint64 build, const QString& version, const QUrl& url,
                      const QByteArray& archive)
{
    UpdateItem item;
    item.build = build;
    item.version = version;
    item.url = url;
    item.length = archive.size();
    item.sha256 = QCryptographicHash::hash(archive, QCryptographicHash::Sha256);
    item.signature = key.sign(updateFeed::manifest(item));
    return item;
}

QByteArray feedJson(const QList<UpdateItem>& items)
{
    QJsonArray list;
    for (const UpdateItem& item : items) {
        QJsonObject object{
            {QStringLiteral("build"), item.build},
            {QStringLiteral("version"), item.version},
            {QStringLiteral("url"), item.url.toString(QUrl::FullyEncoded)},
            {QStringLiteral("length"), item.length},
            {QStringLiteral("sha256"), QString::fromLatin1(item.sha256.toHex())},
            {QStringLiteral("signature"), QString::fromLatin1(item.signature.toBase64())},
        };
        if (item.notes)
            object.insert(QStringLiteral("notes"), item.notes->toString());
        list.append(object);
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), 1}, {QStringLiteral("items"), list}}).toJson();
}

} // namespace quorvel::test
