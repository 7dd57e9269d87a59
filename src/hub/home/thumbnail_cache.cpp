#include "hub/home/thumbnail_cache.h"

#include <QImageReader>
#include <QMetaObject>
#include <QThreadPool>

namespace quorvel {

namespace {

QThreadPool& decoders()
{
    // Its own two threads: thumbnails must not wait behind captures and text recognition.
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;
        made->setMaxThreadCount(2);
        return made;
    }();
    return *pool;
}

} // namespace

ThumbnailCache::ThumbnailCache(QObject* parent)
    : QObject(parent)
{
}

ThumbnailCache::~ThumbnailCache()
{
    waitForDecoding();
}

std::optional<QImage> ThumbnailCache::thumbnail(const QString& path)
{
    if (const auto found = images.constFind(path); found != images.constEnd())
        return *found;
    if (decoding.contains(path))
        return std::nullopt;
    decoding.insert(path);
    // The cache waits for its decodings when it goes, so `this` outlives the task; the
    // queued call is dropped with the cache.
    decoders().start([this, path] {
        const QImage image = decode(path);
        QMetaObject::invokeMethod(
            this, [this, path, image] { finish(path, image); }, Qt::QueuedConnection);
    });
    return std::nullopt;
}

QImage ThumbnailCache::decode(const QString& path)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    QSize size = reader.size();
    if (!size.isValid())
        return {};
    // The bound is square, so the picture's orientation, applied after scaling, keeps it.
    if (size.width() > maxPixels || size.height() > maxPixels)
        size.scale(maxPixels, maxPixels, Qt::KeepAspectRatio);
    reader.setScaledSize(size.expandedTo(QSize(1, 1)));
    return reader.read();
}

void ThumbnailCache::waitForDecoding()
{
    decoders().waitForDone();
}

void ThumbnailCache::finish(const QString& path, const QImage& image)
{
    decoding.remove(path);
    if (!image.isNull())
        images.insert(path, image);
    Q_EMIT loaded(path, image);
}

} // namespace quorvel
