#pragma once

#include "model/payloads/preview_kind.h"
#include "platform/video_probe.h"

#include <QByteArray>
#include <QDateTime>
#include <QImage>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <type_traits>
#include <variant>

namespace quorvel {

// What a payload's thumbnail needs from outside the model.
struct ThumbnailSources {
    const VideoProbe& videoProbe;
    // Screen capture's picture decoder: the picture in `data`, upright, at no more than
    // `maxPixelSize` on its longer side; a null image when the data is no picture.
    std::function<QImage(const QByteArray& data, int maxPixelSize)> makeThumbnail;
};

// One captured item: what a send carries.
class Payload {
public:
    // A picture: a screenshot, a window, a marked-up picture, a clipboard image.
    struct Image {
        QByteArray png;
        QSizeF pixelSize;
        std::optional<QString> name; // the picture's own file name, when it has one
    };
    // A movie; owned by the application when it recorded it itself, so it may go with it.
    struct Video {
        QUrl url;
        bool ownedByApp = false;
    };
    struct File {
        QUrl url;
    };
    struct Files {
        QList<QUrl> urls;
    };
    // Selected, recognised, dictated or copied text.
    struct Text {
        QString text;
    };
    // A web page.
    struct Link {
        QString title;
        QString url;
    };
    using Value = std::variant<Image, Video, File, Files, Text, Link>;

    template <typename Case, typename = std::enable_if_t<std::is_constructible_v<Value, Case>>>
    Payload(Case item)
        : item(std::move(item))
    {
    }

    const Value& value() const { return item; }
    bool isPicture() const { return std::holds_alternative<Image>(item); }

    PreviewKind previewKind() const;
    // "Screenshot", "Video", "File", "Files", "Text" or "Page": not localised, since the
    // history file and the usage notes keep it.
    QString kindName() const;
    // A one-line localised detail, e.g. "1280 × 720 px, 1.2 MB". Reads files; main thread.
    QString summary(const VideoProbe& videoProbe) const;
    // The picture shown for it: the picture itself, a frame of a movie, an image file's
    // picture or the files' icon; none for text and links. Reads files; main thread.
    std::optional<QImage> thumbnail(const ThumbnailSources& sources) const;
    // The note that the receiving application decides about files; English.
    std::optional<QString> acceptanceNote() const;
    // The base name of a file made from the payload: a named picture keeps its name,
    // anything else is "Quorvel" and the date.
    QString fileBaseName(const QDateTime& date) const;

private:
    Value item;
};

} // namespace quorvel
