#pragma once

#include "platform/text_recognizer.h"

#include <QMutex>
#include <QWaitCondition>

#include <atomic>
#include <memory>
#include <vector>

namespace quorvel {

// Text recognition with Tesseract's line recogniser on the English and Polish models.
// A Tesseract engine serves one thread at a time, so recognitions take an idle engine
// from a pool (making one when none is idle) and give it back; loading the models is the
// slow part, which the warm-up does ahead of a recognition. An engine holds tens of
// megabytes, so the pool lets every engine go once no recognition runs: an idle
// application keeps only what a warm-up loaded for the next one.
class TesseractTextRecognizer final : public TextRecognizer {
public:
    // `screenScale`: device pixels per point of the screens the pictures come from. Text
    // from 1x screens is too small for the engine and is enlarged before it reads it.
    explicit TesseractTextRecognizer(double screenScale);
    ~TesseractTextRecognizer() override;

    TextRecognitionResult recognize(const QImage& image, const TextRecognitionOptions& options) override;
    void warmUp() override;
    void warmUpReaders(int readers) override;
    void beginLongReading() override;
    void endLongReading() override;

    // The engines loaded and waiting for a recognition.
    int idleEngineCount() const;
    // How many engines were loaded so far.
    int loadCount() const;

private:
    class Engine;

    std::unique_ptr<Engine> borrow(bool languageCorrection);
    void giveBack(std::unique_ptr<Engine> engine);
    std::unique_ptr<Engine> loadEngine(bool languageCorrection);
    // Ends a warm-up's load, whether the engine loaded or not.
    void readerLoaded(std::unique_ptr<Engine> engine);
    // Ends a recognition; the last one to end lets the idle engines go.
    void finishRecognition();

    const int enlargementFactor;
    const double pixelsPerPoint;
    mutable QMutex poolMutex;
    QWaitCondition engineArrived; // an engine was given back or a warm-up's load ended
    std::vector<std::unique_ptr<Engine>> idleEngines;
    int running = 0; // recognitions and long readings under way
    int readersLoading = 0; // engines with language correction that warm-ups are loading
    std::atomic<int> enginesLoaded = 0;
};

} // namespace quorvel
