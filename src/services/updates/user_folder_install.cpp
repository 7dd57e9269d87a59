#include "services/updates/user_folder_install.h"

#include "platform/log.h"
#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace quorvel::userFolderInstall {

namespace {

const QString versionsName = QStringLiteral("versions");
const QString currentName = QStringLiteral("current");

UpdateError failed(const QString& why)
{
    return UpdateError{UpdateError::Code::installFailed,
                       QStringLiteral("The update couldn't be installed: %1.").arg(why)};
}

std::optional<qint64> stagedBuild(const QString& folder)
{
    QFile info(QDir(folder).filePath(buildInfoName));
    if (!info.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = info.read(64).trimmed();
    if (!text.startsWith("build="))
        return std::nullopt;
    bool ok = false;
    const qint64 build = text.mid(6).toLongLong(&ok);
    return ok ? std::optional(build) : std::nullopt;
}

} // namespace

std::optional<QString> rootOf(const QString& executablePath)
{
    const QString program = QFileInfo(executablePath).canonicalFilePath();
    if (program.isEmpty())
        return std::nullopt;
    // <root>/versions/<version>/quorvel, with <root>/current pointing at that version.
    const QDir version = QFileInfo(program).dir();
    QDir versions = version;
    if (!versions.cdUp() || versions.dirName() != versionsName)
        return std::nullopt;
    QDir root = versions;
    if (!root.cdUp())
        return std::nullopt;
    const QFileInfo current(root.filePath(currentName));
    if (!current.isSymLink() || current.canonicalFilePath() != version.canonicalPath())
        return std::nullopt;
    return root.absolutePath();
}

QString stagingFolder(const QString& root, qint64 build)
{
    return QDir(root).filePath(
        versionsName + QStringLiteral("/.staging-%1-%2").arg(build).arg(QUuid::createUuid().toString(QUuid::Id128)));
}

QString currentExecutable(const QString& root)
{
    return QDir(root).filePath(currentName + QLatin1Char('/') + executableName);
}

QString currentVersion(const QString& root)
{
    const QFileInfo link(QDir(root).filePath(currentName));
    if (!link.isSymLink() || !link.exists())
        return {};
    return QDir(QFileInfo(root).canonicalFilePath()).relativeFilePath(link.canonicalFilePath());
}

std::optional<UpdateError> checkStaged(const QString& staged, qint64 build)
{
    if (stagedBuild(staged) != build)
        return failed(QStringLiteral("it isn't the build that was signed"));
    // The program itself: a regular file that may run, not a folder or a link.
    const QFileInfo program(QDir(staged).filePath(executableName));
    if (program.isSymLink() || !program.isFile() || !program.isExecutable())
        return failed(QStringLiteral("it holds no program"));
    return std::nullopt;
}

std::optional<UpdateError> install(const QString& root, const QString& staged, qint64 build)
{
    const QDir rootFolder(root);
    const auto cleanUp = [&] { QDir(staged).removeRecursively(); };
    if (auto problem = checkStaged(staged, build)) {
        cleanUp();
        return problem;
    }
    const QString relative = versionsName + QLatin1Char('/') + QString::number(build);
    const QString target = rootFolder.filePath(relative);
    if (QFileInfo::exists(target) && currentVersion(root) != relative)
        QDir(target).removeRecursively(); // a leftover of an earlier try, never the running one
    if (QFileInfo::exists(target) ||
        std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(target).constData()) != 0) {
        cleanUp();
        return failed(QStringLiteral("its folder couldn't be moved into place"));
    }

    const QString previous = currentVersion(root);
    // The new link is made beside the old one and renamed over it: one atomic step.
    const QString link =
        rootFolder.filePath(QStringLiteral(".current-%1").arg(QUuid::createUuid().toString(QUuid::Id128)));
    if (::symlink(QFile::encodeName(relative).constData(), QFile::encodeName(link).constData()) != 0 ||
        std::rename(QFile::encodeName(link).constData(),
                    QFile::encodeName(rootFolder.filePath(currentName)).constData()) != 0) {
        const int error = errno;
        QFile::remove(link);
        return failed(QString::fromLocal8Bit(std::strerror(error)));
    }
    qCInfo(logUpdates, "installed build %lld over %s", build, qUtf8Printable(previous));

    // Keep the new version and the one before it; older ones go.
    QDir versions(rootFolder.filePath(versionsName));
    for (const QString& name : versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString entry = versionsName + QLatin1Char('/') + name;
        if (entry != relative && entry != previous)
            QDir(versions.filePath(name)).removeRecursively();
    }
    return std::nullopt;
}

} // namespace quorvel::userFolderInstall
