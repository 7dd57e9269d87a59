#pragma once

#include "platform/text_recognizer.h"

#include <QByteArray>
#include <QFuture>
#include <QString>

#include <functional>
#include <variant>

namespace quorvel {

class LineReadings;
struct AheadReading;

// Why the text of a picture could not be had.
struct TextReadingFailure {
    enum class Reason {
        encodingFailed, // the bytes are no picture; the capture error's own message
        recognitionFailed, // the recogniser failed; `message` is its own
    };
    Reason reason;
    QString message; // what the user reads

    static TextReadingFailure encodingFailed();
    static TextReadingFailure recognitionFailed(const TextRecognitionError& error);
};

using TextReading = std::variant<QString, TextReadingFailure>;

// The text of a picture (PNG or any image), laid out as lines, cells and columns; the
// empty text when it holds none. Runs in the background; the future may be waited on, or
// watched, from any thread.
QFuture<TextReading> recognizeText(TextRecognizer& recognizer, const QByteArray& pictureBytes);

// The same, synchronously on the calling thread (never the main thread).
TextReading readText(TextRecognizer& recognizer, const QByteArray& pictureBytes);

// The same for the picture of an area the user chose, read line by line through `readings`:
// the lines read while the user dragged are not read again.
TextReading readAreaText(TextRecognizer& recognizer, const QByteArray& pictureBytes, LineReadings& readings);

// How readAreaText reads an area's lines, with none read yet: for reading them ahead.
AheadReading areaTextReading();

// Loads the recogniser's models on a background thread of utility priority, so that the
// first text capture does not wait for them.
QFuture<void> warmUpTextRecognition(TextRecognizer& recognizer);

// How many strips of an area's picture are read at once, each by an engine of its own.
int areaReaders();

// Keeps the recogniser's engines loaded while it lives, across the many recognitions of an
// area read while the user drags it and then at the release. Any thread.
class KeptEngines {
public:
    explicit KeptEngines(TextRecognizer& recognizer);
    ~KeptEngines();
    KeptEngines(const KeptEngines&) = delete;
    KeptEngines& operator=(const KeptEngines&) = delete;

private:
    TextRecognizer& recognizer;
};

// Loads the recogniser for a text reading about to come, once for every strip that a
// reading reads at once, in the background: the user's drag leaves the time, and a
// recogniser that lets its models go between readings has them again by the release.
QFuture<void> prepareTextReading(TextRecognizer& recognizer);

} // namespace quorvel
