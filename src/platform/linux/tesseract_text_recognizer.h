#pragma once

#include "platform/text_recognizer.h"

#include <QMutex>

#include <memory>
#include <vector>

namespace quorvel {

// Text recognition with Tesseract's line recogniser on the English and Polish models.
// A Tesseract engine serves one thread at a time, so recognitions take an idle engine
// from a pool (making one when none is idle) and give it back; loading the models is the
// slow part, which the warm-up does once ahead of the first recognition.
class TesseractTextRecognizer final : public TextRecognizer {
public:
    // `screenScale`: device pixels per point of the screens the pictures come from. Text
    // from 1x screens is too small for the engine and is enlarged before it reads it.
    explicit TesseractTextRecognizer(double screenScale);
    ~TesseractTextRecognizer() override;

    TextRecognitionResult recognize(const QImage& image, const TextRecognitionOptions& options) override;
    void warmUp() override;

private:
    class Engine;

    std::unique_ptr<Engine> borrow(bool languageCorrection);
    void giveBack(std::unique_ptr<Engine> engine);

    const int enlargementFactor;
    const double pixelsPerPoint;
    QMutex poolMutex;
    std::vector<std::unique_ptr<Engine>> idleEngines;
};

} // namespace quorvel
