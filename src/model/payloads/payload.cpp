#include "model/payloads/payload.h"

#include "model/file_names.h"
#include "model/localized_text.h"
#include "model/payloads/file_details.h"
#include "model/whole_number.h"

namespace quorvel {

namespace {

template <typename... Handlers> struct Overloaded : Handlers... {
    using Handlers::operator()...;
};

} // namespace

PreviewKind Payload::previewKind() const
{
    return std::visit(Overloaded{
                          [](const Image&) { return PreviewKind::screenshot; },
                          [](const Video&) { return PreviewKind::video; },
                          [](const File&) { return PreviewKind::file; },
                          [](const Files&) { return PreviewKind::file; },
                          [](const Text&) { return PreviewKind::dictation; },
                          [](const Link&) { return PreviewKind::dictation; },
                      },
                      item);
}

QString Payload::kindName() const
{
    return std::visit(Overloaded{
                          [](const Image&) { return QStringLiteral("Screenshot"); },
                          [](const Video&) { return QStringLiteral("Video"); },
                          [](const File&) { return QStringLiteral("File"); },
                          [](const Files&) { return QStringLiteral("Files"); },
                          [](const Text&) { return QStringLiteral("Text"); },
                          [](const Link&) { return QStringLiteral("Page"); },
                      },
                      item);
}

QString Payload::summary(const VideoProbe& videoProbe) const
{
    return std::visit(
        Overloaded{
            [](const Image& image) {
                return localizedFormat(QStringLiteral("%@ \u00d7 %@ px, %@"),
                                       {wholeNumber(image.pixelSize.width()), wholeNumber(image.pixelSize.height()),
                                        byteCountText(image.png.size())});
            },
            [&](const Video& video) { return videoSummary(videoProbe, video.url); },
            [&](const File& file) {
                return localizedFormat(QStringLiteral("%@, %@"),
                                       {lastPathComponent(file.url), videoSummary(videoProbe, file.url)});
            },
            [](const Files& files) {
                qint64 total = 0;
                for (const QUrl& url : files.urls)
                    total += fileSize(url);
                return localizedFormat(QStringLiteral("%@ files, %@"),
                                       {QString::number(files.urls.size()), byteCountText(total)});
            },
            [](const Text& text) {
                return localizedFormat(QStringLiteral("%@ characters"), {QString::number(characterCount(text.text))});
            },
            [](const Link& link) { return link.url; },
        },
        item);
}

std::optional<QString> Payload::acceptanceNote() const
{
    if (std::holds_alternative<Video>(item) || std::holds_alternative<File>(item))
        return QStringLiteral("Whether the app accepts this file is up to the app.");
    if (std::holds_alternative<Files>(item))
        return QStringLiteral("Whether the app accepts these files is up to the app.");
    return std::nullopt;
}

QString Payload::fileBaseName(const QDateTime& date) const
{
    // An empty name would make a hidden ".png" that the folder's pruning never reaches.
    if (const auto* image = std::get_if<Image>(&item); image && image->name && !image->name->isEmpty())
        return *image->name;
    return QStringLiteral("Quorvel ") + fileNameDate(date);
}

} // namespace quorvel
