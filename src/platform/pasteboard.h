#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel {

// What a clipboard holds, to read: typed items. Types are MIME types
// ("text/plain;charset=utf-8", "image/png", "text/uri-list") or the marker names other
// clipboard programs read.
class PasteboardContents {
public:
    virtual ~PasteboardContents() = default;

    virtual QStringList types() const = 0;
    virtual std::optional<QByteArray> data(const QString& type) const = 0;

    // The text, decoded from UTF-8; nothing when there is none.
    std::optional<QString> string() const;

    // Whether a read gave up waiting for the application that holds the clipboard: what
    // read as nothing may not be empty.
    virtual bool ownerDidNotAnswer() const { return false; }
};

// The desktop's clipboard: typed items and a count that changes with every new content,
// whoever wrote it. Main thread only.
class Pasteboard : public PasteboardContents {
public:
    // One content in the order its types were written.
    using Contents = QList<QPair<QString, QByteArray>>;

    static inline const QString textType = QStringLiteral("text/plain;charset=utf-8");
    static inline const QString pngType = QStringLiteral("image/png");
    static inline const QString tiffType = QStringLiteral("image/tiff");
    static inline const QString fileListType = QStringLiteral("text/uri-list");

    // How long a read off the main thread waits, all its reads together, for the
    // application that holds the clipboard.
    static constexpr std::chrono::milliseconds ownerAnswerBound{1000};

    virtual qint64 changeCount() const = 0;

    // Replaces what the clipboard holds with `contents`; false when the clipboard refused.
    virtual bool write(const Contents& contents) = 0;
    // Empties the clipboard.
    virtual void clearContents() = 0;

    // Made here, used on one other thread: reads what the clipboard holds without stopping
    // this one, all its reads together waiting at most `bound` for the clipboard's owner.
    // By default a copy of what the clipboard holds now.
    virtual std::unique_ptr<PasteboardContents> readerForOtherThread(std::chrono::milliseconds bound) const;
};

// A copy of what a clipboard held, readable on any thread.
class PasteboardSnapshot final : public PasteboardContents {
public:
    PasteboardSnapshot() = default;
    explicit PasteboardSnapshot(const PasteboardContents& from);
    // What a read of a clipboard whose owner never answered gives: nothing, and that.
    static PasteboardSnapshot unanswered();

    QStringList types() const override { return typeNames; }
    std::optional<QByteArray> data(const QString& type) const override;
    bool ownerDidNotAnswer() const override { return silentOwner; }

private:
    QStringList typeNames;
    QList<std::optional<QByteArray>> items;
    bool silentOwner = false;
};

} // namespace quorvel
