#include "platform/private_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

StoredFileRead readStoredFile(const QString& path)
{
    using Status = StoredFileRead::Status;
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status { };
    if (descriptor < 0) {
        if (errno == ENOENT)
            return {Status::absent, {}};
        // A socket cannot be opened at all; it is no more a file than a pipe that can.
        const bool regular = ::stat(name.constData(), &status) != 0 || S_ISREG(status.st_mode);
        return {regular ? Status::failed : Status::notAFile, {}};
    }
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(descriptor);
        return {Status::notAFile, {}};
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(descriptor);
        return {Status::failed, {}};
    }
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return {Status::failed, {}};
    return {Status::read, std::move(bytes)};
}

void removeAbandonedTemporaries(const QString& path)
{
    const QFileInfo target(path);
    if (target.fileName().isEmpty())
        return;
    // The temporary's name is the file's with six letters or digits added.
    const QRegularExpression temporary(
        QStringLiteral("^%1\\.[A-Za-z0-9]{6}$").arg(QRegularExpression::escape(target.fileName())));
    const QDir folder = target.absoluteDir();
    for (const QFileInfo& item :
         folder.entryInfoList({target.fileName() + QStringLiteral(".*")}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (!item.isSymLink() && item.isFile() && temporary.match(item.fileName()).hasMatch())
            QFile::remove(item.absoluteFilePath());
    }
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
