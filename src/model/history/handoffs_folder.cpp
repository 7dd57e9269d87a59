#include "model/history/handoffs_folder.h"

#include "model/history/numbered_names.h"
#include "platform/log.h"
#include "platform/private_files.h"
#include "platform/test_run.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

namespace quorvel {

namespace {

constexpr int filePermissions = 0600;

QString folderPath()
{
    if (const auto override = HandoffsFolder::testOverride())
        return override->toLocalFile();
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation))
        .filePath(QStringLiteral("Quorvel/Handoffs"));
}

// "shot.png", "shot 2.png", "shot 3.png", … in the folder.
QString numberedPath(const QString& folder, const QString& baseName, int number, const QString& extension)
{
    return QDir(folder).filePath(numberedFileName(baseName, number, extension));
}

bool itemExists(const QString& path)
{
    const QFileInfo item(path);
    return item.exists() || item.isSymLink(); // a link to nothing still takes the name
}

// Only regular files are read: a pipe with the name would never answer.
bool holdsExactly(const QString& path, const QByteArray& data)
{
    const QFileInfo item(path);
    if (!item.isFile() || item.size() != data.size())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.readAll() == data;
}

enum class Creation { created, nameTaken, failed };

// A file gets its name only once it is whole: it is written under a hidden name of this
// process first, then linked to its name, which never replaces anything. A process that
// dies in the write leaves only the hidden file, which the next prune removes.
const QString partialPrefix = QStringLiteral(".partial-");

std::optional<QString> writePartial(const QString& folder, const QByteArray& data)
{
    const QString path = QDir(folder).filePath(partialPrefix +
                                               QStringLiteral("%1-%2")
                                                   .arg(QCoreApplication::applicationPid())
                                                   .arg(QUuid::createUuid().toString(QUuid::WithoutBraces)));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return std::nullopt;
    if (file.write(data) != data.size() || !file.flush()) {
        file.remove();
        return std::nullopt;
    }
    return path;
}

// Where the file system has no links, the file is written in place as the last resort.
Creation createInPlace(const QString& path, const QByteArray& data)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner))
        return itemExists(path) ? Creation::nameTaken : Creation::failed;
    if (file.write(data) != data.size() || !file.flush()) {
        file.remove();
        return Creation::failed;
    }
    return Creation::created;
}

Creation linkIn(const QString& partial, const QString& path, const QByteArray& data)
{
    if (::link(QFile::encodeName(partial).constData(), QFile::encodeName(path).constData()) == 0)
        return Creation::created;
    if (errno == EEXIST)
        return Creation::nameTaken;
    if (errno == EPERM || errno == ENOTSUP || errno == EXDEV || errno == EMLINK)
        return createInPlace(path, data);
    return Creation::failed;
}

// A hidden file a writer left behind: its process is gone.
bool isAbandonedPartial(const QFileInfo& item)
{
    const QString name = item.fileName();
    if (!name.startsWith(partialPrefix))
        return false;
    bool isNumber = false;
    const qint64 writer = name.mid(partialPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&isNumber);
    if (!isNumber || writer <= 0)
        return true;
    if (writer == QCoreApplication::applicationPid())
        return false;
    return ::kill(pid_t(writer), 0) != 0 && errno == ESRCH;
}

void removeItem(const QString& path)
{
    const QFileInfo item(path);
    if (item.isDir() && !item.isSymLink())
        QDir(path).removeRecursively();
    else
        QFile::remove(path);
}

} // namespace

QUrl HandoffsFolder::url()
{
    const QString path = folderPath();
    // 0700; when it cannot be made, the writes that follow fail and say so.
    if (!makePrivateFolder(path))
        qCWarning(logHandoff, "the handoffs folder %s could not be made", qUtf8Printable(path));
    return QUrl::fromLocalFile(path);
}

std::optional<QUrl> HandoffsFolder::save(const QByteArray& data, const QString& baseName, const QString& extension)
{
    const QString folder = url().toLocalFile();
    const QString base = baseNameInside(baseName);
    std::optional<QString> partial;
    const auto dropPartial = [&partial] {
        if (partial)
            QFile::remove(*partial);
    };
    for (int number = 1;; ++number) {
        const QString path = numberedPath(folder, base, number, extension);
        if (holdsExactly(path, data)) {
            dropPartial();
            return QUrl::fromLocalFile(path);
        }
        if (!partial)
            partial = writePartial(folder, data);
        const Creation creation = partial ? linkIn(*partial, path, data) : Creation::failed;
        switch (creation) {
        case Creation::created:
            dropPartial();
            setPrivateAttributes(QUrl::fromLocalFile(path), filePermissions);
            return QUrl::fromLocalFile(path);
        case Creation::nameTaken:
            continue;
        case Creation::failed:
            dropPartial();
            qCWarning(logHandoff, "a file could not be written in the handoffs folder");
            return std::nullopt;
        }
    }
}

QUrl HandoffsFolder::rename(const QUrl& file, const QString& newBaseName)
{
    const QString path = file.toLocalFile();
    if (!contains(path))
        return file;
    const QString folder = url().toLocalFile();
    const QString base = baseNameInside(newBaseName);
    const QString extension = QFileInfo(path).suffix();
    int number = 1;
    QString candidate = numberedPath(folder, base, number, extension);
    while (itemExists(candidate)) // the file itself included: its own name gives " 2"
        candidate = numberedPath(folder, base, ++number, extension);
    if (!QFile::rename(path, candidate)) {
        // The names can come from what was captured (a page's title): never logged.
        qCWarning(logHandoff, "a file of the handoffs folder could not be renamed");
        return file;
    }
    return QUrl::fromLocalFile(candidate);
}

void HandoffsFolder::removeFile(const QString& path)
{
    if (contains(path))
        removeItem(path);
}

void HandoffsFolder::removeAll()
{
    const QDir folder(url().toLocalFile());
    const auto everything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
    for (const QString& name : folder.entryList(everything))
        removeItem(folder.filePath(name));
}

void HandoffsFolder::prune(const QDateTime& now, const std::optional<QUrl>& folder, double maxAgeSeconds,
                           const QStringList& kept)
{
    QSet<QString> keptPaths;
    for (const auto& path : kept)
        keptPaths.insert(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QDir directory(folder ? folder->toLocalFile() : url().toLocalFile());
    for (const QFileInfo& item :
         directory.entryInfoList({partialPrefix + QLatin1Char('*')}, QDir::Files | QDir::Hidden | QDir::System)) {
        if (isAbandonedPartial(item))
            QFile::remove(item.absoluteFilePath());
    }
    const auto visible = QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot;
    for (const QFileInfo& item : directory.entryInfoList(visible)) {
        const QDateTime modified = item.lastModified();
        const QDateTime date = modified.isValid() ? modified : now;
        if (double(date.msecsTo(now)) / 1000.0 > maxAgeSeconds &&
            !keptPaths.contains(QDir::cleanPath(item.absoluteFilePath())))
            removeItem(item.absoluteFilePath());
    }
}

bool HandoffsFolder::contains(const QString& path)
{
    const QString standardized = QDir::cleanPath(QDir::current().absoluteFilePath(path));
    return QFileInfo(standardized).path() == QDir::cleanPath(folderPath());
}

std::optional<QUrl> HandoffsFolder::testOverride()
{
    static const std::optional<QUrl> folder = []() -> std::optional<QUrl> {
        if (!isTestRun())
            return std::nullopt;
        const QString name = QStringLiteral("quorvel-tests-%1/Handoffs")
                                 .arg(QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
        return QUrl::fromLocalFile(QDir(QDir::tempPath()).filePath(name));
    }();
    return folder;
}

void setPrivateAttributes(const QUrl& item, int permissions)
{
    ::chmod(QFile::encodeName(item.toLocalFile()).constData(), mode_t(permissions));
    // Linux knows no backup mark that backup tools share; caches are left out by convention.
}

} // namespace quorvel
