#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace quorvel {

// The private folder of files the application makes to hand on (pictures for terminals,
// recordings, the pictures the history keeps): "Quorvel/Handoffs" in the user's caches
// folder, 0700, its files 0600. Nothing in it is meant to last. Every operation works on
// the file system directly; a failed write is logged (category "handoff") and shows to
// the caller as a missing result.
class HandoffsFolder {
public:
    HandoffsFolder() = delete;

    // The folder, made again (and made private) on every call.
    static QUrl url();

    // Writes `data` as "<baseName>.<extension>", or "<baseName> 2.<extension>" and so on
    // when that name is taken; gives back an existing file that holds the same bytes
    // instead. Never replaces anything. None when the write fails.
    static std::optional<QUrl> save(const QByteArray& data, const QString& baseName, const QString& extension);

    // Gives a file of the folder a new base name, numbered as in save, keeping its
    // extension. A file elsewhere, or a failed move, gives `file` back unchanged.
    static QUrl rename(const QUrl& file, const QString& newBaseName);

    // Deletes the item at `path` when it lies directly in the folder.
    static void removeFile(const QString& path);
    // Deletes everything directly in the folder, hidden items too.
    static void removeAll();
    // Deletes the visible items of `folder` (the Handoffs folder when none) last changed
    // more than `maxAgeSeconds` before `now`, except the paths in `kept`, which a send in
    // progress still holds. Items whose date cannot be read stay.
    static void prune(const QDateTime& now, const std::optional<QUrl>& folder, double maxAgeSeconds,
                      const QStringList& kept = {});

    // Whether `path` names an item directly in the folder (after "." and ".." resolve).
    static bool contains(const QString& path);

    // Under the test runner, a folder of this process in the temporary folder that takes
    // the place of the user's own; made once, on first use.
    static std::optional<QUrl> testOverride();
};

// Sets the POSIX permissions of a file or folder (e.g. 0600) and leaves it out of backups.
// Errors are ignored.
void setPrivateAttributes(const QUrl& item, int permissions);

} // namespace quorvel
