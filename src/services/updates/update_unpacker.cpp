#include "services/updates/update_unpacker.h"

#include "platform/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace quorvel::updateUnpacker {

namespace {

struct ReaderFree {
    void operator()(archive* reader) const { archive_read_free(reader); }
};
struct WriterFree {
    void operator()(archive* writer) const { archive_write_free(writer); }
};
using Reader = std::unique_ptr<archive, ReaderFree>;
using Writer = std::unique_ptr<archive, WriterFree>;

constexpr size_t blockSize = 64 * 1024;

UpdateError refused(const QString& why)
{
    return UpdateError{UpdateError::Code::archiveInvalid, QStringLiteral("The update was refused: %1.").arg(why)};
}

Reader openReader(const QString& path)
{
    Reader reader(archive_read_new());
    archive_read_support_filter_all(reader.get());
    archive_read_support_format_tar(reader.get());
    archive_read_support_format_gnutar(reader.get());
    if (archive_read_open_filename(reader.get(), QFile::encodeName(path).constData(), blockSize) != ARCHIVE_OK)
        return nullptr;
    return reader;
}

// The entry's path as folder names, "./" and empty parts dropped; none when it is
// absolute or climbs out with "..".
std::optional<QStringList> relativeParts(const QString& path)
{
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String(".."))
            return std::nullopt;
        parts.append(part);
    }
    return parts;
}

// The archive's links by their paths ("lib/top"), with their targets as written.
using Links = QHash<QString, QString>;

// Where `target`, read from the folder `from`, leads inside the tree, every link on the way
// followed; none when it leaves the tree, is absolute or goes round in a circle.
std::optional<QStringList> resolveInside(QStringList from, const QString& target, const Links& links, int& hops)
{
    if (target.isEmpty() || target.startsWith(QLatin1Char('/')))
        return std::nullopt;
    for (const QString& part : target.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        if (part == QLatin1String("..")) {
            if (from.isEmpty())
                return std::nullopt;
            from.removeLast();
            continue;
        }
        from.append(part);
        const auto link = links.constFind(from.join(QLatin1Char('/')));
        if (link == links.cend())
            continue;
        if (--hops < 0)
            return std::nullopt;
        from.removeLast();
        const auto resolved = resolveInside(from, *link, links, hops);
        if (!resolved)
            return std::nullopt;
        from = *resolved;
    }
    return from;
}

// Whether the link at `path`, followed through the others, stays inside the tree.
bool linkStaysInside(const QString& path, const Links& links)
{
    QStringList folder = path.split(QLatin1Char('/'));
    folder.removeLast();
    int hops = 40; // as many as the system follows
    return resolveInside(folder, links.value(path), links, hops).has_value();
}

// Whether every link stays inside, now that all are known: a later link can change where
// an earlier one leads.
bool linksStayInside(const Links& links)
{
    for (auto link = links.cbegin(); link != links.cend(); ++link)
        if (!linkStaysInside(link.key(), links))
            return false;
    return true;
}

std::optional<UpdateError> checkEntries(const QString& archivePath)
{
    Reader reader = openReader(archivePath);
    if (!reader)
        return refused(QStringLiteral("it isn't an archive"));
    archive_entry* entry = nullptr;
    qint64 total = 0;
    int count = 0;
    Links links;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        if (++count > maximumEntries)
            return refused(QStringLiteral("it holds too many files"));
        const char* rawPath = archive_entry_pathname(entry);
        const QString path = rawPath ? QString::fromUtf8(rawPath) : QString();
        const auto parts = relativeParts(path);
        if (!parts)
            return refused(QStringLiteral("a file would land outside its folder"));
        if (archive_entry_hardlink(entry))
            return refused(QStringLiteral("it holds a hard link"));
        switch (archive_entry_filetype(entry)) {
        case AE_IFREG:
        case AE_IFDIR:
            break;
        case AE_IFLNK: {
            const char* target = archive_entry_symlink(entry);
            if (parts->isEmpty() || !target)
                return refused(QStringLiteral("a link points outside its folder"));
            // Followed through the links unpacked before it, and at the end through all.
            const QString at = parts->join(QLatin1Char('/'));
            links.insert(at, QString::fromUtf8(target));
            if (!linkStaysInside(at, links))
                return refused(QStringLiteral("a link points outside its folder"));
            break;
        }
        default:
            return refused(QStringLiteral("it holds something that isn't a file"));
        }
        if (archive_entry_size(entry) < 0)
            return refused(QStringLiteral("it isn't an archive"));
        total += archive_entry_size(entry);
        if (total > maximumUnpackedBytes)
            return refused(QStringLiteral("it unpacks too large"));
        archive_read_data_skip(reader.get());
    }
    if (status != ARCHIVE_EOF)
        return refused(QStringLiteral("it isn't an archive"));
    if (!linksStayInside(links))
        return refused(QStringLiteral("a link points outside its folder"));
    return std::nullopt;
}

std::optional<UpdateError> extract(const QString& archivePath, const QString& destination)
{
    Reader reader = openReader(archivePath);
    if (!reader)
        return refused(QStringLiteral("it isn't an archive"));
    Writer writer(archive_write_disk_new());
    // Paths were checked to be relative and are written under `destination`, so they are
    // absolute here; the library still refuses ".." and writing through links.
    archive_write_disk_set_options(writer.get(),
                                   ARCHIVE_EXTRACT_SECURE_NODOTDOT | ARCHIVE_EXTRACT_SECURE_SYMLINKS |
                                       ARCHIVE_EXTRACT_NO_OVERWRITE | ARCHIVE_EXTRACT_TIME);
    const QDir root(destination);
    archive_entry* entry = nullptr;
    int status = ARCHIVE_OK;
    while ((status = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        const QString path = QString::fromUtf8(archive_entry_pathname(entry));
        archive_entry_set_pathname(
            entry, QFile::encodeName(root.filePath(relativeParts(path)->join(QLatin1Char('/')))).constData());
        // No set-user, set-group or sticky bits, nothing writable by others.
        archive_entry_set_perm(entry, archive_entry_perm(entry) & 0755);
        if (archive_write_header(writer.get(), entry) != ARCHIVE_OK)
            return refused(QString::fromUtf8(archive_error_string(writer.get())));
        if (archive_entry_size(entry) > 0) {
            const void* block = nullptr;
            size_t size = 0;
            la_int64_t offset = 0;
            int read = ARCHIVE_OK;
            while ((read = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
                if (archive_write_data_block(writer.get(), block, size, offset) != ARCHIVE_OK)
                    return refused(QString::fromUtf8(archive_error_string(writer.get())));
            }
            if (read != ARCHIVE_EOF)
                return refused(QStringLiteral("it isn't an archive"));
        }
        if (archive_write_finish_entry(writer.get()) != ARCHIVE_OK)
            return refused(QString::fromUtf8(archive_error_string(writer.get())));
    }
    if (status != ARCHIVE_EOF || archive_write_close(writer.get()) != ARCHIVE_OK)
        return refused(QStringLiteral("it isn't an archive"));
    return std::nullopt;
}

} // namespace

std::optional<UpdateError> unpack(const QString& archivePath, const QString& destination)
{
    if (const auto problem = checkEntries(archivePath))
        return problem;
    if (QFileInfo::exists(destination) || !makePrivateFolder(destination))
        return UpdateError{UpdateError::Code::installFailed, QStringLiteral("The update couldn't be unpacked.")};
    auto problem = extract(archivePath, destination);
    if (problem)
        QDir(destination).removeRecursively();
    return problem;
}

} // namespace quorvel::updateUnpacker
