#include "capture/text/redactor.h"

#include "capture/png_encoding.h"
#include "capture/text/area_read_ahead.h"
#include "capture/text/covering.h"
#include "capture/text/line_readings.h"
#include "platform/background_queue.h"

#include <QMutexLocker>
#include <QPromise>
#include <QtConcurrent/qtconcurrentrun.h>

namespace quorvel {

namespace {

template <typename Result> std::function<void(int, int)> reportingTo(QPromise<Result>& promise)
{
    return [&promise](int done, int total) {
        promise.setProgressRange(0, total);
        promise.setProgressValue(done);
    };
}

} // namespace

Redactor::Redactor(TextRecognizer& recognizer, Scheduler& scheduler, std::function<bool()> hidePrivateDetails)
    : recognizer(recognizer)
    , hidePrivateDetails(std::move(hidePrivateDetails))
    , remembered(scheduler)
{
}

QFuture<Redaction> Redactor::redact(const Payload& payload)
{
    const auto* image = std::get_if<Payload::Image>(&payload.value());
    if (!hidePrivateDetails() || !image) {
        QPromise<Redaction> unchanged;
        unchanged.start();
        unchanged.addResult(Redaction::unchanged(payload));
        unchanged.finish();
        return unchanged.future();
    }
    return QtConcurrent::run(
        &backgroundPool(),
        [this, payload, picture = *image, readings = remembered.use()](QPromise<Redaction>& promise) {
            promise.addResult(redactImage(payload, picture, *readings, reportingTo(promise)));
        });
}

Redaction Redactor::redactImage(const Payload& payload, const Payload::Image& image, LineReadings& readings,
                                const std::function<void(int, int)>& progress)
{
    PngCovering covering = hide(image.png, readings, progress);
    if (auto* failure = std::get_if<TextReadingFailure>(&covering))
        return Redaction{Redaction::Outcome::couldNotCheck, payload, 0, *failure};
    CoveredPng& covered = std::get<CoveredPng>(covering);
    if (covered.covers == 0)
        return Redaction::unchanged(payload);
    {
        const QMutexLocker locker(&lastCoveredMutex);
        lastCoveredPicture = covered;
    }
    return Redaction{Redaction::Outcome::covered, Payload(Payload::Image{covered.png, image.pixelSize, image.name}),
                     covered.covers, std::nullopt};
}

QFuture<PictureCovering> Redactor::coverPage(const QImage& page)
{
    // A stitched page is not met again as it is: its lines are not worth keeping.
    return QtConcurrent::run(&backgroundPool(), [this, page](QPromise<PictureCovering>& promise) {
        LineReadings readings;
        promise.addResult(cover(page, readings, reportingTo(promise)));
    });
}

AheadReading Redactor::aheadReading()
{
    return {options, strips, remembered.use()};
}

std::optional<CoveredPng> Redactor::lastCovered() const
{
    const QMutexLocker locker(&lastCoveredMutex);
    return lastCoveredPicture;
}

PictureCovering Redactor::cover(const QImage& picture, LineReadings& readings,
                                const std::function<void(int, int)>& progress)
{
    if (picture.isNull())
        return TextReadingFailure::encodingFailed();
    TextRecognitionResult read = readInLines(recognizer, picture, options, strips, readings, progress);
    // A picture not read whole is not passed off as covered.
    if (const auto* error = std::get_if<TextRecognitionError>(&read))
        return TextReadingFailure::recognitionFailed(*error);
    const QList<QRectF> boxes = privateDetailBoxes(std::get<QList<RecognizedLine>>(read));
    const QImage covered = paintCovers(picture, boxes);
    if (covered.isNull())
        return TextReadingFailure::encodingFailed();
    return CoveredPicture{covered, int(boxes.size())};
}

PngCovering Redactor::hide(const QByteArray& pictureBytes, LineReadings& readings,
                           const std::function<void(int, int)>& progress)
{
    const QImage picture = QImage::fromData(pictureBytes);
    if (picture.isNull())
        return TextReadingFailure::encodingFailed();
    PictureCovering covering = cover(picture, readings, progress);
    if (auto* failure = std::get_if<TextReadingFailure>(&covering))
        return *failure;
    const CoveredPicture& covered = std::get<CoveredPicture>(covering);
    if (covered.covers == 0)
        return CoveredPng{pictureBytes, 0};
    const std::optional<QByteArray> png = encodePNG(covered.picture);
    if (!png || png->isEmpty())
        return TextReadingFailure::encodingFailed();
    return CoveredPng{*png, covered.covers};
}

} // namespace quorvel
