#include "capture/text/text_recognition.h"

#include "capture/capture_error.h"
#include "capture/text/area_read_ahead.h"
#include "capture/text/line_readings.h"
#include "capture/text/strip_reading.h"
#include "capture/text/text_layout.h"
#include "platform/background_queue.h"

#include <QImage>
#include <QtConcurrent/qtconcurrentrun.h>

namespace quorvel {

namespace {

// Where a picture has no gaps between its lines, it is cut only where the engine could not
// take it at once. A reader takes some 40 to 100 ms of a core for a line; each holds both
// languages' models, so an area of many lines is read by a few readers, not every core.
constexpr StripLimits readingStrips{.longestBand = 4096, .overlap = 256, .mostReaders = 8};
constexpr TextRecognitionOptions areaOptions{.languageCorrection = true};

// The text of recognised lines, laid out; the recogniser's failure when it failed.
TextReading laidOut(const TextRecognitionResult& result)
{
    if (const auto* error = std::get_if<TextRecognitionError>(&result))
        return TextReadingFailure::recognitionFailed(*error);
    QList<TextLayout::Piece> pieces;
    for (const RecognizedLine& line : std::get<QList<RecognizedLine>>(result))
        pieces.append({line.text, line.box, line.confidence});
    return TextLayout::text(pieces);
}

} // namespace

TextReadingFailure TextReadingFailure::encodingFailed()
{
    return {Reason::encodingFailed, quorvel::message(CaptureError::encodingFailed)};
}

TextReadingFailure TextReadingFailure::recognitionFailed(const TextRecognitionError& error)
{
    return {Reason::recognitionFailed, error.message};
}

TextReading readText(TextRecognizer& recognizer, const QByteArray& pictureBytes)
{
    const QImage picture = QImage::fromData(pictureBytes);
    if (picture.isNull())
        return TextReadingFailure::encodingFailed();
    return laidOut(readInStrips(recognizer, picture, areaOptions, readingStrips));
}

TextReading readAreaText(TextRecognizer& recognizer, const QByteArray& pictureBytes, LineReadings& readings)
{
    const QImage picture = QImage::fromData(pictureBytes);
    if (picture.isNull())
        return TextReadingFailure::encodingFailed();
    return laidOut(readInLines(recognizer, picture, areaOptions, readingStrips, readings));
}

AheadReading areaTextReading()
{
    return {areaOptions, readingStrips, std::make_shared<LineReadings>()};
}

QFuture<TextReading> recognizeText(TextRecognizer& recognizer, const QByteArray& pictureBytes)
{
    return QtConcurrent::run(&backgroundPool(),
                             [&recognizer, pictureBytes] { return readText(recognizer, pictureBytes); });
}

QFuture<void> warmUpTextRecognition(TextRecognizer& recognizer)
{
    return runInBackground(QualityOfService::utility, [&recognizer] { recognizer.warmUp(); });
}

KeptEngines::KeptEngines(TextRecognizer& recognizer)
    : recognizer(recognizer)
{
    recognizer.beginLongReading();
}

KeptEngines::~KeptEngines()
{
    recognizer.endLongReading();
}

int areaReaders()
{
    return readersAtOnce(readingStrips);
}

QFuture<void> prepareTextReading(TextRecognizer& recognizer)
{
    return runInBackground(QualityOfService::userInitiated, [&recognizer] { recognizer.warmUpReaders(areaReaders()); });
}

} // namespace quorvel
