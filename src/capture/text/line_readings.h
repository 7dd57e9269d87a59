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
// lines read while it was dragged, or an unchanged screen is covered again. A line being read
// on one thread is waited for, not read again, by another that needs it. A failed read is not
// remembered. At most `mostLines` lines are kept: beyond them, the half used longest ago is
// forgotten. Any thread.
class LineReadings {
public:
    // Some twenty screens of text; a line's reading is a few kilobytes.
    static constexpr qsizetype defaultMostLines = 2048;

    explicit LineReadings(qsizetype mostLines = defaultMostLines);

    // What `recognizer` reads in `line`, or read before in the same pixels with the same options.
    TextRecognitionResult read(TextRecognizer& recognizer, const QImage& line, const TextRecognitionOptions& options);

private:
    struct Reading {
        QList<RecognizedLine> lines;
        quint64 lastUse = 0;
    };

    // Forgets the older half once more than `mostLines` are kept. Under `lock`.
    void forgetBeyondTheBound();

    const qsizetype mostLines;
    QMutex lock;
    QWaitCondition settled;
    QHash<QByteArray, Reading> done;
    QSet<QByteArray> reading;
    quint64 uses = 0;
};

} // namespace quorvel
