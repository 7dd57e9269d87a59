#include "capture/text/strip_reading.h"

#include "capture/text/covering.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QtConcurrent/qtconcurrentmap.h>

#include <algorithm>

namespace quorvel {

namespace {

// Strips read beside the calling thread's.
constexpr int maxExtraReaders = 3;

} // namespace

QThreadPool& stripReaders()
{
    static QThreadPool* pool = [] {
        auto* readers = new QThreadPool;
        readers->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, maxExtraReaders));
        return readers;
    }();
    return *pool;
}

TextRecognitionResult readInStrips(TextRecognizer& recognizer, const QImage& picture,
                                   const TextRecognitionOptions& options, StripLimits limits,
                                   const std::function<void(int, int)>& progress)
{
    const QList<PictureBand> bands =
        textBands(picture, stripReaders().maxThreadCount() + 1, limits.longestBand, limits.overlap);
    const int total = int(bands.size());
    QMutex progressMutex;
    int done = 0;
    if (progress)
        progress(0, total);
    const auto readBand = [&](const PictureBand& band) -> TextRecognitionResult {
        TextRecognitionResult read = QList<RecognizedLine>();
        // A strip of one colour holds no text; the engine would take a while to say so.
        if (total == 1 || !isPlain(picture, band.rect))
            read = recognizer.recognize(total == 1 ? picture : picture.copy(band.rect), options);
        if (progress) {
            const QMutexLocker locker(&progressMutex);
            progress(++done, total);
        }
        return read;
    };
    // The calling thread reads strips too, so this never waits on a pool it is part of.
    const QList<TextRecognitionResult> reads = QtConcurrent::blockingMapped(&stripReaders(), bands, readBand);
    QList<RecognizedLine> lines;
    for (qsizetype at = 0; at < reads.size(); ++at) {
        if (const auto* error = std::get_if<TextRecognitionError>(&reads.at(at)))
            return *error;
        lines.append(placeBandLines(std::get<QList<RecognizedLine>>(reads.at(at)), bands.at(at), picture.size()));
    }
    return lines;
}

} // namespace quorvel
