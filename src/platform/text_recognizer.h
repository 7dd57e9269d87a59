#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>

#include <optional>
#include <variant>

namespace quorvel {

// One recognised line of a picture. Boxes are normalised to the picture (0 to 1 on both
// axes) with the origin at the bottom left and y growing upwards, so that the layout and
// covering arithmetic work on them as they are.
struct RecognizedLine {
    QString text;
    float confidence = 0; // 0 to 1
    QRectF box;
    // One box per UTF-16 unit of `text`; an empty box where the engine saw no ink (spaces).
    QList<QRectF> characterBoxes;

    // The box around the characters [start, start + length): the union of their boxes.
    // None when none of them has a box.
    std::optional<QRectF> boxOfRange(qsizetype start, qsizetype length) const;
};

struct TextRecognitionOptions {
    // Off where words must be read exactly as they stand (addresses, keys), not as the
    // nearest dictionary word.
    bool languageCorrection = true;
};

// The engine's own words for a failed recognition, shown to the user as they are.
struct TextRecognitionError {
    QString message;
};

using TextRecognitionResult = std::variant<QList<RecognizedLine>, TextRecognitionError>;

// Reads the text of pictures on this machine.
class TextRecognizer {
public:
    virtual ~TextRecognizer() = default;

    // The lines of `image` in reading order. Slow: never on the main thread. Safe on
    // several threads at once.
    virtual TextRecognitionResult recognize(const QImage& image, const TextRecognitionOptions& options) = 0;

    // Loads what recognition needs, so that the first recognition does not wait for it.
    // Synchronous; never fails (a later recognition reports the failure).
    virtual void warmUp() = 0;
    // Loads what `readers` recognitions running at once need, side by side. Synchronous;
    // never fails.
    virtual void warmUpReaders(int readers) = 0;
    // Keep what was loaded between the recognitions of one long reading, as of an area read
    // while the user drags it and then at the release, from the first call to the second,
    // instead of letting it go whenever no recognition runs. Any thread.
    virtual void beginLongReading() { }
    virtual void endLongReading() { }
};

} // namespace quorvel
