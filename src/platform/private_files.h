#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// The application's own files are private: folders 0700, files 0600.

// Makes the folder (and missing parents) and sets it to 0700. False when it cannot exist.
bool makePrivateFolder(const QString& path);

// Writes `data` to `path` through a temporary file that replaces the old one only when
// complete, so a crash never leaves a half-written file. The folder is made private
// first and the file is 0600.
bool writePrivateFileAtomically(const QString& path, const QByteArray& data);

// What reading one of the application's stored files found.
struct StoredFileRead {
    enum class Status {
        read,
        absent,
        // Something else has the name (a pipe, a device, a folder): never read, since a
        // pipe would keep the reader waiting for ever.
        notAFile,
        // There but unreadable (a passing error such as too many open files).
        failed,
    };
    Status status = Status::absent;
    QByteArray bytes;
};

// Reads a stored file whole without ever waiting on it: the name is opened without
// blocking and anything but a regular file is refused.
StoredFileRead readStoredFile(const QString& path);

// Removes the temporaries that a write through `writePrivateFileAtomically(path, …)` leaves
// beside the file when the process dies inside it ("<name>.XXXXXX"). Only for a start,
// before the file is first written: a temporary being written now would go too.
void removeAbandonedTemporaries(const QString& path);

// Moves a damaged file out of the way, beside itself, so the next write cannot destroy
// what the user had. Gives the new path, or an empty text when nothing was moved.
QString setDamagedFileAside(const QString& path);

// Copies a damaged file beside itself, private, leaving it in place until something better
// replaces it. Gives the copy's path, or an empty text when nothing was copied.
QString keepCopyAside(const QString& path);

} // namespace quorvel
