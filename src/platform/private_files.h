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

// Moves a damaged file out of the way, beside itself, so the next write cannot destroy
// what the user had. Gives the new path, or an empty text when nothing was moved.
QString setDamagedFileAside(const QString& path);

// Copies a damaged file beside itself, private, leaving it in place until something better
// replaces it. Gives the copy's path, or an empty text when nothing was copied.
QString keepCopyAside(const QString& path);

} // namespace quorvel
