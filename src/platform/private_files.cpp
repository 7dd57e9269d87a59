#include "platform/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace quorvel {

namespace {
constexpr auto folderPermissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr auto filePermissions = QFile::ReadOwner | QFile::WriteOwner;
} // namespace

bool makePrivateFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        return false;
    QFile::setPermissions(path, folderPermissions);
    return true;
}

bool writePrivateFileAtomically(const QString& path, const QByteArray& data)
{
    if (!makePrivateFolder(QFileInfo(path).absolutePath()))
        return false;
    QSaveFile file(path);
    // Unbuffered, so a write that the file system cuts short shows in its count: a
    // buffered one is flushed at commit, where a short write goes unnoticed and half a
    // file would replace the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    // Set before any byte is written, so the data is never readable by others.
    file.setPermissions(filePermissions);
    if (file.write(data) != data.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

namespace {

QString asidePath(const QString& path)
{
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    return path + QStringLiteral(".damaged-") + stamp;
}

} // namespace

QString setDamagedFileAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString aside = asidePath(path);
    return QFile::rename(path, aside) ? aside : QString();
}

QString keepCopyAside(const QString& path)
{
    if (!QFileInfo::exists(path))
        return {};
    const QString aside = asidePath(path);
    if (!QFile::copy(path, aside))
        return {};
    QFile::setPermissions(aside, filePermissions);
    return aside;
}

} // namespace quorvel
