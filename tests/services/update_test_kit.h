#pragma once

#include "services/updates/update_types.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace quorvel::test {

// An Ed25519 key pair made for one test; no private key ever lives in the repository.
class TestSigningKey {
public:
    TestSigningKey();
    ~TestSigningKey();
    TestSigningKey(const TestSigningKey&) = delete;
    TestSigningKey& operator=(const TestSigningKey&) = delete;

    QByteArray publicKey() const; // raw, 32 bytes
    QByteArray sign(const QByteArray& message) const; // 64 bytes

private:
    struct Key;
    Key* key;
};

// One entry of a test archive.
struct ArchiveEntry {
    enum class Kind { file, folder, symlink, hardlink, fifo };
    QString path;
    QByteArray contents; // a file's bytes, or a link's target
    Kind kind = Kind::file;
    int mode = 0644;
};

// A gzip-compressed tar archive of `entries`, written in memory.
QByteArray tarArchive(const QList<ArchiveEntry>& entries);

// A version folder's usual contents: the program and its build-info.
QList<ArchiveEntry> versionEntries(qint64 build);

// An item whose fields describe `archive` at `url`, signed by `key` over its manifest.
UpdateItem signedItem(const TestSigningKey& key, qint64 build, const QString& version, const QUrl& url,
                      const QByteArray& archive);

// The feed's JSON for `items`.
QByteArray feedJson(const QList<UpdateItem>& items);

} // namespace quorvel::test
