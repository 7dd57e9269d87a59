#include "capture/clipboard_reader.h"

#include "capture/png_encoding.h"
#include "capture/private_text.h"
#include "model/line_breaks.h"
#include "model/localized_text.h"
#include "model/payloads/file_details.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <algorithm>

namespace quorvel {

namespace {

const QString concealedTypes[] = {QStringLiteral("org.nspasteboard.ConcealedType"),
                                  QStringLiteral("com.agilebits.onepassword")};
// What password managers on Linux put beside a secret, and clipboard managers honour.
const QString passwordManagerHint = QStringLiteral("x-kde-passwordManagerHint");

// The file addresses on the clipboard, in order; nothing when there are none or any entry
// is not an address. Addresses of other kinds than files are not read.
std::optional<QList<QUrl>> fileUrls(const PasteboardContents& pasteboard)
{
    const auto list = pasteboard.data(Pasteboard::fileListType);
    if (!list)
        return std::nullopt;
    QList<QUrl> urls;
    for (const QByteArray& rawLine : list->split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const QUrl url(QString::fromUtf8(line), QUrl::StrictMode);
        if (!url.isValid() || url.scheme().isEmpty())
            return std::nullopt;
        if (url.isLocalFile())
            urls.append(url);
    }
    if (urls.isEmpty())
        return std::nullopt;
    return urls;
}

Payload filesPayload(const QList<QUrl>& urls, const FileHandOver& handOverFile)
{
    if (urls.size() == 1)
        return handOverFile(urls.first());
    return Payload::Files{urls};
}

std::optional<QByteArray> tiffAsPNG(const PasteboardContents& pasteboard)
{
    const auto tiff = pasteboard.data(Pasteboard::tiffType);
    if (!tiff)
        return std::nullopt;
    const QImage image = QImage::fromData(*tiff);
    if (image.isNull())
        return std::nullopt;
    return encodePNG(image);
}

std::optional<QSize> pictureSize(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    if (!size.isValid())
        return std::nullopt;
    return size;
}

std::optional<QString> trimmedString(const PasteboardContents& pasteboard)
{
    const auto text = pasteboard.string();
    if (!text)
        return std::nullopt;
    const QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

} // namespace

std::optional<Payload> payloadFromPasteboard(const PasteboardContents& pasteboard, const FileHandOver& handOverFile)
{
    if (const auto urls = fileUrls(pasteboard))
        return filesPayload(*urls, handOverFile);
    auto png = pasteboard.data(Pasteboard::pngType);
    if (!png)
        png = tiffAsPNG(pasteboard);
    if (png) {
        if (const auto size = pictureSize(*png))
            return Payload::Image{*png, QSizeF(*size), std::nullopt};
    }
    if (const auto text = trimmedString(pasteboard))
        return payloadFromText(*text);
    return std::nullopt;
}

std::optional<QString> clipboardSummary(const PasteboardContents& pasteboard, const VideoProbe& videoProbe,
                                        const FileHandOver& handOverFile)
{
    if (pasteboardIsConcealed(pasteboard))
        return localizedText(QStringLiteral("Hidden, it looks private"));
    if (const auto urls = fileUrls(pasteboard))
        return filesPayload(*urls, handOverFile).summary(videoProbe);
    if (const auto png = pasteboard.data(Pasteboard::pngType))
        return imageSummary(*png, true);
    if (const auto tiff = pasteboard.data(Pasteboard::tiffType))
        return imageSummary(*tiff, false);
    if (const auto text = trimmedString(pasteboard)) {
        if (looksPrivate(*text))
            return localizedText(QStringLiteral("Hidden, it looks private"));
        return *text;
    }
    return std::nullopt;
}

bool pasteboardIsConcealed(const PasteboardContents& pasteboard)
{
    const QStringList types = pasteboard.types();
    if (std::any_of(std::begin(concealedTypes), std::end(concealedTypes),
                    [&](const QString& type) { return types.contains(type); }))
        return true;
    return types.contains(passwordManagerHint) &&
        pasteboard.data(passwordManagerHint).value_or(QByteArray()).trimmed() == "secret";
}

Payload payloadFromText(const QString& trimmed)
{
    if (std::any_of(trimmed.cbegin(), trimmed.cend(), isLineBreak) || trimmed.contains(QLatin1Char(' ')))
        return Payload::Text{trimmed};
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || url.host().isEmpty())
        return Payload::Text{trimmed};
    return Payload::Link{linkTitle(url).value_or(QString()), trimmed};
}

std::optional<QString> linkTitle(const QUrl& url)
{
    const QString host = url.host().toLower();
    const QString path = url.path();
    if (!host.endsWith(QLatin1String("slack.com")) || !path.startsWith(QLatin1String("/archives/")))
        return std::nullopt;
    const QStringList pieces = path.split(QLatin1Char('/'));
    if (!pieces.isEmpty() && pieces.last().startsWith(QLatin1Char('p')))
        return localizedText(QStringLiteral("Slack message"));
    return localizedText(QStringLiteral("Slack channel"));
}

std::optional<QString> imageSummary(const QByteArray& bytes, bool withByteCount)
{
    const auto size = pictureSize(bytes);
    if (!size)
        return std::nullopt;
    const QString dimensions =
        QStringLiteral("%1 \u00d7 %2 px").arg(QString::number(size->width()), QString::number(size->height()));
    if (!withByteCount)
        return dimensions;
    return localizedFormat(QStringLiteral("%@, %@"), {dimensions, byteCountText(bytes.size())});
}

} // namespace quorvel
