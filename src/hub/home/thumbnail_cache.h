#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>

#include <optional>

namespace quorvel {

// The small pictures of the history's screenshots, decoded off the main thread at
// `maxPixels` on the longer side, upright as the file asks, and kept for the life of the
// process. A path is decoded once while that succeeds; a failure is tried again at the
// next request.
class ThumbnailCache : public QObject {
    Q_OBJECT
public:
    static constexpr int maxPixels = 120;

    explicit ThumbnailCache(QObject* parent = nullptr);
    ~ThumbnailCache() override;

    // The picture when it is decoded already; otherwise starts decoding it (once, however
    // often it is asked for meanwhile) and announces it with `loaded`.
    std::optional<QImage> thumbnail(const QString& path);
    // Decodes the picture at `path` now, on the calling thread; a null image when it fails.
    static QImage decode(const QString& path);

    // Waits for the decodings in progress (the tests and the benchmark).
    void waitForDecoding();

Q_SIGNALS:
    // On the main thread; a null image when the picture could not be read.
    void loaded(const QString& path, const QImage& image);

private:
    void finish(const QString& path, const QImage& image);

    QHash<QString, QImage> images;
    QSet<QString> decoding;
};

} // namespace quorvel
