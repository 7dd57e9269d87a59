#include "delivery/save_folder_checks.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <fcntl.h>
#include <unistd.h>

namespace quorvel {

namespace {

bool isTrashPath(const QString& path)
{
    static const QRegularExpression volumeTrash(QStringLiteral("/\\.Trash(-\\d+)?/"));
    // The closing slash lets the Trash folder itself match as well as what it holds.
    const QString folder = QDir::cleanPath(path) + QLatin1Char('/');
    const QString homeTrash = QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) +
        QStringLiteral("/Trash/");
    return folder.contains(volumeTrash) || folder.startsWith(homeTrash);
}

} // namespace

bool isInsideTrash(const QString& path)
{
    const QString real = QFileInfo(path).canonicalFilePath();
    return isTrashPath(path) || (!real.isEmpty() && isTrashPath(real));
}

bool isUsableSaveFolder(const QString& path)
{
    if (!QFileInfo(path).isDir())
        return false;
    // Making a file takes writing and entering; asked for this process's own identity.
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return false;
    return !isInsideTrash(path);
}

} // namespace quorvel
