#include "capture/text/text_recognition.h"

#include "capture/capture_error.h"
#include "capture/text/text_layout.h"
#include "platform/background_queue.h"

#include <QImage>
#include <QtConcurrent/qtconcurrentrun.h>

namespace quorvel {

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
    TextRecognitionResult result = recognizer.recognize(picture, TextRecognitionOptions{.languageCorrection = true});
    if (const auto* error = std::get_if<TextRecognitionError>(&result))
        return TextReadingFailure::recognitionFailed(*error);
    QList<TextLayout::Piece> pieces;
    for (const RecognizedLine& line : std::get<QList<RecognizedLine>>(result))
        pieces.append({line.text, line.box, line.confidence});
    return TextLayout::text(pieces);
}

QFuture<TextReading> recognizeText(TextRecognizer& recognizer, const QByteArray& pictureBytes)
{
    return QtConcurrent::run([&recognizer, pictureBytes] { return readText(recognizer, pictureBytes); });
}

QFuture<void> warmUpTextRecognition(TextRecognizer& recognizer)
{
    return runInBackground(QualityOfService::utility, [&recognizer] { recognizer.warmUp(); });
}

} // namespace quorvel
