#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace quorvel {

// The desktop's clipboard: typed items and a count that changes with every new content,
// whoever wrote it. Types are MIME types ("text/plain;charset=utf-8", "image/png",
// "text/uri-list") or the marker names other clipboard programs read. Main thread only.
class Pasteboard {
public:
    // One content in the order its types were written.
    using Contents = QList<QPair<QString, QByteArray>>;

    static inline const QString textType = QStringLiteral("text/plain;charset=utf-8");
    static inline const QString pngType = QStringLiteral("image/png");
    static inline const QString tiffType = QStringLiteral("image/tiff");
    static inline const QString fileListType = QStringLiteral("text/uri-list");

    virtual ~Pasteboard() = default;

    virtual qint64 changeCount() const = 0;
    virtual QStringList types() const = 0;
    virtual std::optional<QByteArray> data(const QString& type) const = 0;

    // Replaces what the clipboard holds with `contents`; false when the clipboard refused.
    virtual bool write(const Contents& contents) = 0;
    // Empties the clipboard.
    virtual void clearContents() = 0;

    // The text, decoded from UTF-8; nothing when there is none.
    std::optional<QString> string() const;
};

} // namespace quorvel
