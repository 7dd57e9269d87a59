#include "delivery/save_folder_files.h"

#include "model/history/numbered_names.h"
#include "model/localized_text.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

namespace fs = std::filesystem;

constexpr mode_t newFileMode = 0644;
constexpr mode_t copiedFolderMode = 0755;

QString systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString systemReason(const std::error_code& error)
{
    return QString::fromStdString(error.message());
}

fs::path toPath(const QString& path)
{
    return fs::path(QFile::encodeName(path).toStdString());
}

bool isUnsupported(int error)
{
    return error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

enum class Claim { claimed, nameTaken, failed };

struct ClaimResult {
    Claim claim;
    int error = 0;
};

ClaimResult fromErrno()
{
    return {errno == EEXIST ? Claim::nameTaken : Claim::failed, errno};
}

// Where renaming without replacing is not supported, a file takes its name by a hard link,
// which fails just the same when the name is taken.
ClaimResult claimByLink(const char* staged, const char* target)
{
    if (::link(staged, target) != 0)
        return fromErrno();
    ::unlink(staged);
    return {Claim::claimed};
}

// A folder claims its name as an empty folder first; renaming onto an empty folder is
// allowed and atomic.
ClaimResult claimByEmptyFolder(const char* staged, const char* target)
{
    if (::mkdir(target, copiedFolderMode) != 0)
        return fromErrno();
    if (::rename(staged, target) != 0) {
        const int error = errno;
        ::rmdir(target);
        return {Claim::failed, error};
    }
    return {Claim::claimed};
}

ClaimResult claimName(const QString& staged, const QString& target, bool isFolder)
{
    const QByteArray from = QFile::encodeName(staged);
    const QByteArray to = QFile::encodeName(target);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return {Claim::claimed};
    if (!isUnsupported(errno))
        return fromErrno();
    return isFolder ? claimByEmptyFolder(from.constData(), to.constData())
                    : claimByLink(from.constData(), to.constData());
}

// Makes the item at the given staging path; a failure when it cannot.
using ItemMaker = std::function<std::optional<SaveFailure>(const QString& stagedPath)>;

SaveOutcome saveThroughStaging(const QString& folder, const QString& baseName, const QString& extension, bool isFolder,
                               const ItemMaker& makeItem)
{
    const QString base = baseNameInside(baseName);
    const QString firstName = numberedFileName(base, 1, extension);
    // Hidden and in the same folder, so that the final step is a rename on one file system.
    QTemporaryDir staging(QDir(folder).filePath(QStringLiteral(".quorvel-saving-XXXXXX")));
    if (!staging.isValid())
        return SaveFailure{SaveFailure::Kind::unwritable, firstName, staging.errorString()};
    const QString staged = staging.filePath(QStringLiteral("item"));
    if (auto failure = makeItem(staged)) {
        failure->name = firstName;
        return *failure;
    }
    for (int number = 1; number <= lastNameNumber; ++number) {
        const QString name = numberedFileName(base, number, extension);
        const ClaimResult result = claimName(staged, QDir(folder).filePath(name), isFolder);
        if (result.claim == Claim::claimed)
            return SavedFile{QDir(folder).filePath(name), numberedFileName(base, number, QString())};
        if (result.claim == Claim::failed)
            return SaveFailure{SaveFailure::Kind::unwritable, name, systemReason(result.error)};
    }
    return SaveFailure{SaveFailure::Kind::nameTaken, firstName, QString()};
}

bool syncFile(const fs::path& path)
{
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    const bool synced = ::fsync(descriptor) == 0;
    ::close(descriptor);
    return synced;
}

// The copy reaches the disk before it gets its name, so a crash cannot leave an empty
// file under a name that looks saved.
std::optional<SaveFailure> syncCopy(const fs::path& copy, bool isFolder)
{
    std::error_code error;
    if (!isFolder)
        return syncFile(copy) ? std::nullopt
                              : std::optional(SaveFailure{SaveFailure::Kind::unwritable, {}, systemReason(errno)});
    for (fs::recursive_directory_iterator it(copy, error), end; !error && it != end; it.increment(error)) {
        if (it->is_regular_file(error) && !it->is_symlink(error) && !syncFile(it->path()))
            return SaveFailure{SaveFailure::Kind::unwritable, {}, systemReason(errno)};
    }
    if (error)
        return SaveFailure{SaveFailure::Kind::unwritable, {}, systemReason(error)};
    return std::nullopt;
}

// Pipes and devices are no files to keep: reading one could wait for ever.
std::optional<SaveFailure> unreadableSource(const fs::path& source, bool& isFolder)
{
    const auto unreadable = [](const QString& reason) {
        return std::optional(SaveFailure{SaveFailure::Kind::unreadable, {}, reason});
    };
    std::error_code error;
    const fs::file_status status = fs::status(source, error);
    if (error)
        return unreadable(systemReason(error));
    isFolder = fs::is_directory(status);
    if (!isFolder && !fs::is_regular_file(status))
        return unreadable(localizedText(QStringLiteral("It is neither a file nor a folder.")));
    if (::faccessat(AT_FDCWD, source.c_str(), R_OK, AT_EACCESS) != 0)
        return unreadable(systemReason(errno));
    return std::nullopt;
}

// Copying a folder into a folder it holds would copy its own copy, without end.
bool holdsFolder(const QString& outer, const QString& inner)
{
    const QString outerPath = QFileInfo(outer).canonicalFilePath();
    const QString innerPath = QFileInfo(inner).canonicalFilePath();
    if (outerPath.isEmpty() || innerPath.isEmpty())
        return false;
    const QString outerPrefix = outerPath.endsWith(QLatin1Char('/')) ? outerPath : outerPath + QLatin1Char('/');
    return (innerPath + QLatin1Char('/')).startsWith(outerPrefix);
}

} // namespace

QString SaveFailure::message() const
{
    switch (kind) {
    case Kind::nameTaken:
        return localizedFormat(QStringLiteral("Couldn't save “%@”: that name and its numbered forms up to 999 "
                                              "are all taken in the folder."),
                               {name});
    case Kind::unreadable:
        return localizedFormat(QStringLiteral("Couldn't read “%@”: %@"), {name, reason});
    case Kind::unwritable:
        break;
    }
    return localizedFormat(QStringLiteral("Couldn't save “%@”: %@"), {name, reason});
}

SaveOutcome saveNewFile(const QString& folder, const QString& baseName, const QString& extension,
                        const QByteArray& data)
{
    return saveThroughStaging(folder, baseName, extension, false, [&](const QString& staged) {
        const auto unwritable = [](const QString& reason) {
            return std::optional(SaveFailure{SaveFailure::Kind::unwritable, {}, reason});
        };
        QFile file(staged);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return unwritable(file.errorString());
        if (::fchmod(file.handle(), newFileMode) != 0)
            return unwritable(systemReason(errno));
        if (file.write(data) != data.size())
            return unwritable(file.errorString());
        if (::fsync(file.handle()) != 0)
            return unwritable(systemReason(errno));
        return std::optional<SaveFailure>();
    });
}

SaveOutcome copyAsNewFile(const QString& folder, const QString& baseName, const QString& extension,
                          const QString& source)
{
    const fs::path from = toPath(source);
    bool isFolder = false;
    if (auto failure = unreadableSource(from, isFolder)) {
        failure->name = QFileInfo(source).fileName();
        return *failure;
    }
    if (isFolder && holdsFolder(source, folder))
        return SaveFailure{SaveFailure::Kind::unwritable, QFileInfo(source).fileName(),
                           localizedText(QStringLiteral("A folder can't be saved inside itself."))};
    return saveThroughStaging(folder, baseName, extension, isFolder, [&](const QString& staged) {
        const fs::path to = toPath(staged);
        std::error_code copyError;
        if (isFolder)
            fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::copy_symlinks, copyError);
        else
            fs::copy_file(from, to, copyError);
        if (copyError)
            return std::optional(SaveFailure{SaveFailure::Kind::unwritable, {}, systemReason(copyError)});
        fs::permissions(to, fs::perms(isFolder ? copiedFolderMode : newFileMode), fs::perm_options::replace,
                        copyError); // a copy that keeps its own permissions is still a good copy
        return syncCopy(to, isFolder);
    });
}

} // namespace quorvel
