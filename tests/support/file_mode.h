#pragma once

#include <QString>

#include <sys/stat.h>

namespace quorvel::test {

// The POSIX permission bits of a file or folder (e.g. 0600), or -1 when it is missing.
inline int posixMode(const QString& path)
{
    struct stat info { };
    if (::stat(path.toLocal8Bit().constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

} // namespace quorvel::test
