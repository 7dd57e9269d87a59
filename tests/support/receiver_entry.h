#pragma once

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace quorvel::test {

// Makes the tests' picture receiver known by a desktop entry, as every application of a
// desktop is, so that the workspace gives it an identifier a send can be addressed to.
// Written before the workspace first reads the entries.
inline bool installReceiverEntry(const QString& program)
{
    const QString entries = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    QDir().mkpath(entries);
    QFile entry(QDir(entries).filePath(QStringLiteral("quorvel-picture-receiver.desktop")));
    if (!entry.open(QIODevice::WriteOnly))
        return false;
    entry.write("[Desktop Entry]\nType=Application\nName=Picture receiver\nNoDisplay=true\nExec=");
    entry.write(program.toUtf8());
    entry.write("\nStartupWMClass=quorvel_picture_receiver\n");
    return entry.error() == QFileDevice::NoError;
}

} // namespace quorvel::test
