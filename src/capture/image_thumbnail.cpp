#include "capture/image_thumbnail.h"

#include <QBuffer>
#include <QImageReader>

#include <optional>

namespace quorvel {

namespace {

QImage decode(const QByteArray& data, std::optional<int> maxPixelSize)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    if (maxPixelSize) {
        // The size before the orientation is applied; a turn keeps the longer side.
        const QSize size = reader.size();
        if (!size.isValid())
            return {};
        const int longer = qMax(size.width(), size.height());
        if (longer > *maxPixelSize) {
            const double factor = double(*maxPixelSize) / longer;
            reader.setScaledSize(
                QSize(qMax(1, qRound(size.width() * factor)), qMax(1, qRound(size.height() * factor))));
        }
    }
    return reader.read();
}

} // namespace

QImage makeThumbnail(const QByteArray& data, int maxPixelSize)
{
    if (maxPixelSize > 0) {
        QImage thumbnail = decode(data, maxPixelSize);
        if (!thumbnail.isNull())
            return thumbnail;
    }
    return decode(data, std::nullopt);
}

} // namespace quorvel
