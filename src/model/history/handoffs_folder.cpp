#include "model/history/handoffs_folder.h"

#include "model/history/numbered_names.h"
#include "platform/log.h"
#include "platform/private_files.h"
#include "platform/test_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QUuid>

#include <sys/stat.h>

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

Creation createExclusively(const QString& path, const QByteArray& data)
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
    for (int number = 1;; ++number) {
        const QString path = numberedPath(folder, base, number, extension);
        if (holdsExactly(path, data))
            return QUrl::fromLocalFile(path);
        switch (createExclusively(path, data)) {
        case Creation::created:
            setPrivateAttributes(QUrl::fromLocalFile(path), filePermissions);
            return QUrl::fromLocalFile(path);
        case Creation::nameTaken:
            continue;
        case Creation::failed:
            qCWarning(logHandoff, "%s could not be written in the handoffs folder", qUtf8Printable(path));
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
        qCWarning(logHandoff, "%s could not be renamed to %s", qUtf8Printable(path), qUtf8Printable(candidate));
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
