#include "platform/sim/sim_text_recognizer.h"

#include <QMutexLocker>

namespace quorvel::sim {

TextRecognitionResult SimTextRecognizer::recognize(const QImage& image, const TextRecognitionOptions& asked)
{
    const QMutexLocker locker(&mutex);
    ++recognitions;
    options = asked;
    picture = image;
    if (failure)
        return TextRecognitionError{*failure};
    return linesBySize.value(image.size(), anyPictureLines);
}

void SimTextRecognizer::warmUp()
{
    const QMutexLocker locker(&mutex);
    ++warmUps;
}

void SimTextRecognizer::warmUpReaders(int readers)
{
    const QMutexLocker locker(&mutex);
    readersWarmed = readers;
}

std::optional<int> SimTextRecognizer::warmedReaders() const
{
    const QMutexLocker locker(&mutex);
    return readersWarmed;
}

void SimTextRecognizer::setLines(QSize pictureSize, QList<RecognizedLine> lines)
{
    const QMutexLocker locker(&mutex);
    linesBySize.insert(pictureSize, std::move(lines));
}

void SimTextRecognizer::setLinesOfAnyPicture(QList<RecognizedLine> lines)
{
    const QMutexLocker locker(&mutex);
    anyPictureLines = std::move(lines);
}

void SimTextRecognizer::setFailure(std::optional<QString> message)
{
    const QMutexLocker locker(&mutex);
    failure = std::move(message);
}

int SimTextRecognizer::recognitionCount() const
{
    const QMutexLocker locker(&mutex);
    return recognitions;
}

int SimTextRecognizer::warmUpCount() const
{
    const QMutexLocker locker(&mutex);
    return warmUps;
}

std::optional<TextRecognitionOptions> SimTextRecognizer::lastOptions() const
{
    const QMutexLocker locker(&mutex);
    return options;
}

QImage SimTextRecognizer::lastPicture() const
{
    const QMutexLocker locker(&mutex);
    return picture;
}

} // namespace quorvel::sim
