#include "capture/text/strip_reading.h"

#include "capture/text/covering.h"
#include "capture/text/line_readings.h"

#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/qtconcurrentmap.h>

#include <algorithm>

namespace quorvel {

namespace {

// Reads `bands` side by side on a pool of the reading's own, so that the engines loaded at
// once are as few as its limits ask, whatever else is being read. The calling thread only
// waits: blockingMapped starts the work on the pool and never takes a strip itself.
QList<TextRecognitionResult> readSideBySide(const QList<PictureBand>& bands, const StripLimits& limits,
                                            const std::function<TextRecognitionResult(const PictureBand&)>& readBand)
{
    QThreadPool readers;
    readers.setMaxThreadCount(readersAtOnce(limits));
    return QtConcurrent::blockingMapped(&readers, bands, readBand);
}

// The strips' lines in the whole picture's coordinates; the first strip that failed fails all.
TextRecognitionResult joinedLines(const QList<TextRecognitionResult>& reads, const QList<PictureBand>& bands,
                                  QSize picture)
{
    QList<RecognizedLine> lines;
    for (qsizetype at = 0; at < reads.size(); ++at) {
        if (const auto* error = std::get_if<TextRecognitionError>(&reads.at(at)))
            return *error;
        lines.append(placeBandLines(std::get<QList<RecognizedLine>>(reads.at(at)), bands.at(at), picture));
    }
    return lines;
}

// Reads `bands` side by side as readSideBySide does, telling `progress` of each band read.
QList<TextRecognitionResult>
readTellingProgress(const QList<PictureBand>& bands, const StripLimits& limits,
                    const std::function<TextRecognitionResult(const PictureBand&)>& readBand,
                    const std::function<void(int, int)>& progress)
{
    if (!progress)
        return readSideBySide(bands, limits, readBand);
    const int total = int(bands.size());
    QMutex progressMutex;
    int done = 0;
    progress(0, total);
    return readSideBySide(bands, limits, [&](const PictureBand& band) {
        TextRecognitionResult read = readBand(band);
        const QMutexLocker locker(&progressMutex);
        progress(++done, total);
        return read;
    });
}

// The edges of a picture of `size` that `band` reaches.
Qt::Edges edgesMet(const QRect& band, QSize size)
{
    Qt::Edges edges;
    edges.setFlag(Qt::TopEdge, band.top() <= 0);
    edges.setFlag(Qt::LeftEdge, band.left() <= 0);
    edges.setFlag(Qt::BottomEdge, band.bottom() >= size.height() - 1);
    edges.setFlag(Qt::RightEdge, band.right() >= size.width() - 1);
    return edges;
}

} // namespace

int readersAtOnce(const StripLimits& limits)
{
    const int cores = std::max(QThread::idealThreadCount(), 1);
    return std::min(limits.mostReaders.value_or(cores), cores);
}

TextRecognitionResult readInStrips(TextRecognizer& recognizer, const QImage& picture,
                                   const TextRecognitionOptions& options, StripLimits limits,
                                   const std::function<void(int, int)>& progress)
{
    const QList<PictureBand> bands = textBands(picture, readersAtOnce(limits), limits.longestBand, limits.overlap);
    const bool whole = bands.size() == 1;
    const auto readBand = [&](const PictureBand& band) -> TextRecognitionResult {
        // A strip of one colour holds no text; the engine would take a while to say so.
        if (!whole && isPlain(picture, band.rect))
            return QList<RecognizedLine>();
        return recognizer.recognize(whole ? picture : picture.copy(band.rect), options);
    };
    return joinedLines(readTellingProgress(bands, limits, readBand, progress), bands, picture.size());
}

TextRecognitionResult readInLines(TextRecognizer& recognizer, const QImage& picture,
                                  const TextRecognitionOptions& options, StripLimits limits, LineReadings& readings,
                                  const std::function<void(int, int)>& progress)
{
    const QList<PictureBand> bands = lineBands(picture, limits.longestBand, limits.overlap);
    const auto readBand = [&](const PictureBand& band) -> TextRecognitionResult {
        if (isPlain(picture, band.rect))
            return QList<RecognizedLine>();
        return readings.read(recognizer, picture.copy(band.rect), options);
    };
    return joinedLines(readTellingProgress(bands, limits, readBand, progress), bands, picture.size());
}

void readLinesAhead(TextRecognizer& recognizer, const QImage& picture, int areaWidth,
                    const TextRecognitionOptions& options, StripLimits limits, LineReadings& readings,
                    const AheadLineWanted& wanted)
{
    // `areaEdges` are the area's edges among the picture's: its right edge is the area's only
    // where the picture ends where the area does.
    const auto readAll = [&](const QImage& lines, const QList<PictureBand>& bands, Qt::Edges areaEdges) {
        const auto readBand = [&](const PictureBand& band) -> TextRecognitionResult {
            // Failures are not remembered: the reading at the release meets them itself.
            if (wanted(edgesMet(band.rect, lines.size()) & areaEdges) && !isPlain(lines, band.rect))
                (void)readings.read(recognizer, lines.copy(band.rect), options);
            return QList<RecognizedLine>();
        };
        (void)readSideBySide(bands, limits, readBand);
    };
    // First the lines as they will be once the area reaches past their ends, then the lines
    // its edge cuts as it cuts them now, for a release right here; the lines it does not cut
    // are the same in both and read once.
    const int reach = areaReach(picture, areaWidth);
    const QImage reached = reach == picture.width() ? picture : picture.copy(0, 0, reach, picture.height());
    readAll(reached, lineBands(reached, limits.longestBand, limits.overlap), everyEdge & ~Qt::RightEdge);
    if (areaWidth < reach) {
        const QImage area = picture.copy(0, 0, areaWidth, picture.height());
        readAll(area, lineBands(area, limits.longestBand, limits.overlap), everyEdge);
    }
}

} // namespace quorvel
