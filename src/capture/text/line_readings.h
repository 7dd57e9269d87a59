#pragma once

#include "platform/text_recognizer.h"

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QSet>
#include <QWaitCondition>

namespace quorvel {

// The lines read in pictures of single lines, remembered by the pictures' pixels: a line read
// once is not read again while its pixels stay the same, as when an area selection grows over
// lines read while it was dragged. A line being read on one thread is waited for, not read
// again, by another that needs it. A failed read is not remembered. Any thread.
class LineReadings {
public:
    // What `recognizer` reads in `line`, or read before in the same pixels with the same options.
    TextRecognitionResult read(TextRecognizer& recognizer, const QImage& line, const TextRecognitionOptions& options);

private:
    QMutex lock;
    QWaitCondition settled;
    QHash<QByteArray, QList<RecognizedLine>> done;
    QSet<QByteArray> reading;
};

} // namespace quorvel
