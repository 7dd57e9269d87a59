#pragma once

#include "platform/text_recognizer.h"

#include <QHash>
#include <QMutex>
#include <QSize>

namespace quorvel::sim {

// The text recognition of the simulated desktop: a test says what a picture of a given size
// reads as (or what every other picture reads as), or that recognition fails, and reads back
// what was asked of it. Pictures it was told nothing about hold no text.
class SimTextRecognizer final : public TextRecognizer {
public:
    TextRecognitionResult recognize(const QImage& image, const TextRecognitionOptions& options) override;
    void warmUp() override;
    void warmUpReaders(int readers) override;

    void setLines(QSize pictureSize, QList<RecognizedLine> lines);
    void setLinesOfAnyPicture(QList<RecognizedLine> lines);
    // Every recognition fails with `message` until called again with none.
    void setFailure(std::optional<QString> message);

    int recognitionCount() const;
    int warmUpCount() const;
    // The readers the last warm-up for several asked for; none before one.
    std::optional<int> warmedReaders() const;
    std::optional<TextRecognitionOptions> lastOptions() const;
    QImage lastPicture() const;

private:
    mutable QMutex mutex;
    QHash<QSize, QList<RecognizedLine>> linesBySize;
    QList<RecognizedLine> anyPictureLines;
    std::optional<QString> failure;
    int recognitions = 0;
    int warmUps = 0;
    std::optional<int> readersWarmed;
    std::optional<TextRecognitionOptions> options;
    QImage picture;
};

} // namespace quorvel::sim
