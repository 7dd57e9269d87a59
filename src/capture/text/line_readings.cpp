#include "capture/text/line_readings.h"

#include <QCryptographicHash>
#include <QMutexLocker>

#include <algorithm>
#include <vector>

namespace quorvel {

namespace {

// The pixels of `line` (in one fixed format) and the options, as a digest.
QByteArray readingKey(const QImage& line, const TextRecognitionOptions& options)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const int header[] = {line.width(), line.height(), options.languageCorrection ? 1 : 0};
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(header), sizeof header));
    const auto rowBytes = qsizetype(line.width()) * 4;
    for (int y = 0; y < line.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(line.constScanLine(y)), rowBytes));
    return hash.result();
}

} // namespace

LineReadings::LineReadings(qsizetype mostLines)
    : mostLines(std::max<qsizetype>(mostLines, 1))
{
}

TextRecognitionResult LineReadings::read(TextRecognizer& recognizer, const QImage& line,
                                         const TextRecognitionOptions& options)
{
    // One format whichever way the pixels came (a frozen screen, a decoded PNG), so that the
    // same pixels are the same line and reach the recogniser alike.
    const QImage pixels = line.convertToFormat(QImage::Format_ARGB32);
    const QByteArray key = readingKey(pixels, options);
    {
        QMutexLocker locker(&lock);
        while (reading.contains(key))
            settled.wait(&lock);
        if (const auto found = done.find(key); found != done.end()) {
            found->lastUse = ++uses;
            return found->lines;
        }
        reading.insert(key);
    }
    TextRecognitionResult result = recognizer.recognize(pixels, options);
    const QMutexLocker locker(&lock);
    reading.remove(key);
    if (const auto* lines = std::get_if<QList<RecognizedLine>>(&result))
        done.insert(key, Reading{*lines, ++uses});
    forgetBeyondTheBound();
    settled.wakeAll();
    return result;
}

void LineReadings::forgetBeyondTheBound()
{
    if (done.size() <= mostLines)
        return;
    std::vector<quint64> lastUses;
    lastUses.reserve(size_t(done.size()));
    for (const Reading& kept : std::as_const(done))
        lastUses.push_back(kept.lastUse);
    const auto middle = lastUses.begin() + std::ptrdiff_t(lastUses.size() / 2);
    std::nth_element(lastUses.begin(), middle, lastUses.end());
    const quint64 oldestKept = *middle;
    done.removeIf([oldestKept](const auto& entry) { return entry.value().lastUse < oldestKept; });
}

} // namespace quorvel
