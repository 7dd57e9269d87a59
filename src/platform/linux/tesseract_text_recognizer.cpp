#include "platform/linux/tesseract_text_recognizer.h"

#include "platform/background_queue.h"

#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <QMutexLocker>

#include <malloc.h>

#include <algorithm>
#include <thread>

namespace quorvel {

namespace {

// Text a user reads may be in either language, so both models are loaded for it. Reading
// exactly as it stands looks for addresses, numbers and keys, which are written in Latin
// letters and digits: the English model alone reads them better, in half the time.
const char* languagesFor(bool languageCorrection)
{
    return languageCorrection ? "eng+pol" : "eng";
}
// The resolution of a screen at one pixel per point; the engine sizes its expectations of
// glyphs by it.
constexpr double pointsPerInch = 96;

// Pixel box (top-left origin) → normalised box with the origin at the bottom left.
QRectF normalised(int left, int top, int right, int bottom, QSize picture)
{
    const double width = picture.width();
    const double height = picture.height();
    return {left / width, 1.0 - bottom / height, (right - left) / width, (bottom - top) / height};
}

} // namespace

class TesseractTextRecognizer::Engine {
public:
    explicit Engine(bool languageCorrection)
        : correction(languageCorrection)
    {
        // The dictionaries are what corrects words; they can only be left out at load time.
        std::vector<std::string> names;
        std::vector<std::string> values;
        if (!languageCorrection) {
            names = {"load_system_dawg", "load_freq_dawg"};
            values = {"0", "0"};
        }
        loaded = api.Init(nullptr, languagesFor(languageCorrection), tesseract::OEM_LSTM_ONLY, nullptr, 0, &names,
                          &values, false) == 0;
        if (loaded) {
            api.SetPageSegMode(tesseract::PSM_AUTO);
            // Tesseract prints its guesses about the picture to the terminal otherwise.
            api.SetVariable("debug_file", "/dev/null");
        }
    }

    bool languageCorrection() const { return correction; }
    bool isLoaded() const { return loaded; }

    TextRecognitionResult read(const QImage& grey, int dotsPerInch)
    {
        api.SetImage(grey.constBits(), grey.width(), grey.height(), 1, int(grey.bytesPerLine()));
        api.SetSourceResolution(dotsPerInch);
        int failed = 0;
        // Tesseract's line recogniser opens an OpenMP team of four threads for every step
        // along a line: the teams cost more than they save, and several readers side by
        // side crowd each other out. A read takes one core; pictures are read in strips
        // side by side instead. A team of one thread limits every team opened inside it.
#pragma omp teams num_teams(1) thread_limit(1)
        failed = api.Recognize(nullptr);
        if (failed != 0) {
            api.Clear();
            return TextRecognitionError{QStringLiteral("The text in the picture could not be read.")};
        }
        QList<RecognizedLine> lines = collectLines(grey.size());
        api.Clear();
        return lines;
    }

private:
    // Lines are built from their symbols, so that every character of a line's text has the
    // box of the symbol it came from; words are separated by one space without a box.
    QList<RecognizedLine> collectLines(QSize picture)
    {
        QList<RecognizedLine> lines;
        std::unique_ptr<tesseract::ResultIterator> at(api.GetIterator());
        if (!at)
            return lines;
        int left = 0, top = 0, right = 0, bottom = 0;
        do {
            if (at->Empty(tesseract::RIL_SYMBOL))
                continue;
            if (lines.isEmpty() || at->IsAtBeginningOf(tesseract::RIL_TEXTLINE)) {
                RecognizedLine line;
                line.confidence = at->Confidence(tesseract::RIL_TEXTLINE) / 100.0f;
                if (at->BoundingBox(tesseract::RIL_TEXTLINE, &left, &top, &right, &bottom))
                    line.box = normalised(left, top, right, bottom, picture);
                lines.append(line);
            } else if (at->IsAtBeginningOf(tesseract::RIL_WORD)) {
                lines.last().text += QLatin1Char(' ');
                lines.last().characterBoxes.append(QRectF());
            }
            const std::unique_ptr<char[]> symbol(at->GetUTF8Text(tesseract::RIL_SYMBOL));
            const QString text = symbol ? QString::fromUtf8(symbol.get()) : QString();
            QRectF box;
            if (at->BoundingBox(tesseract::RIL_SYMBOL, &left, &top, &right, &bottom))
                box = normalised(left, top, right, bottom, picture);
            lines.last().text += text;
            for (qsizetype unit = 0; unit < text.size(); ++unit)
                lines.last().characterBoxes.append(box);
        } while (at->Next(tesseract::RIL_SYMBOL));
        lines.removeIf([](const RecognizedLine& line) { return line.text.trimmed().isEmpty(); });
        return lines;
    }

    tesseract::TessBaseAPI api;
    bool correction;
    bool loaded = false;
};

TesseractTextRecognizer::TesseractTextRecognizer(double screenScale)
    : enlargementFactor(screenScale < 1.5 ? 2 : 1)
    , pixelsPerPoint(screenScale)
{
}

TesseractTextRecognizer::~TesseractTextRecognizer() = default;

TextRecognitionResult TesseractTextRecognizer::recognize(const QImage& image, const TextRecognitionOptions& options)
{
    if (image.isNull())
        return QList<RecognizedLine>();
    {
        const QMutexLocker locker(&poolMutex);
        ++running;
    }
    std::unique_ptr<Engine> engine = borrow(options.languageCorrection);
    TextRecognitionResult result =
        TextRecognitionError{QStringLiteral("Text recognition is not available: the English and Polish language data "
                                            "for Tesseract could not be loaded.")};
    if (engine->isLoaded()) {
        QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
        if (enlargementFactor > 1)
            grey = grey.scaled(grey.size() * enlargementFactor, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        result = engine->read(grey, int(pointsPerInch * pixelsPerPoint * enlargementFactor));
    }
    giveBack(std::move(engine));
    finishRecognition();
    return result;
}

void TesseractTextRecognizer::finishRecognition()
{
    std::vector<std::unique_ptr<Engine>> released;
    {
        const QMutexLocker locker(&poolMutex);
        if (--running == 0)
            released.swap(idleEngines);
    }
    if (released.empty())
        return;
    // Letting the models go takes a tenth of a second: not while the caller waits for its
    // text. Tesseract keeps the dictionaries of engines that are gone in a cache of its own
    // (some eight megabytes for English and Polish); they go with the engines, as the next
    // reading loads its engines anew anyway. Dictionaries still in use by an engine being
    // loaded meanwhile stay. They were many small allocations; the freed pages go back to
    // the system.
    auto engines = std::make_shared<std::vector<std::unique_ptr<Engine>>>(std::move(released));
    runInBackground(QualityOfService::utility, [engines] {
        engines->clear();
        tesseract::TessBaseAPI::ClearPersistentCache();
        malloc_trim(0);
    });
}

void TesseractTextRecognizer::beginLongReading()
{
    const QMutexLocker locker(&poolMutex);
    ++running;
}

void TesseractTextRecognizer::endLongReading()
{
    finishRecognition();
}

void TesseractTextRecognizer::warmUp()
{
    // The engine text from an area reads with; covering private details loads its own
    // the first time, so that the idle application does not hold two sets of models.
    warmUpReaders(1);
}

void TesseractTextRecognizer::warmUpReaders(int readers)
{
    qsizetype missing = readers;
    {
        const QMutexLocker locker(&poolMutex);
        missing -= readersLoading;
        missing -= std::count_if(idleEngines.cbegin(), idleEngines.cend(),
                                 [](const auto& engine) { return engine->languageCorrection(); });
        missing = std::max<qsizetype>(missing, 0);
        readersLoading += int(missing);
    }
    if (missing == 0)
        return;
    // Each load takes a core for a few hundred milliseconds, and loads side by side slow
    // each other down. The first loads alone, so that the reading of a line or two, the
    // most common, can begin soonest; the others load side by side after it.
    readerLoaded(loadEngine(true));
    std::vector<std::thread> loading;
    for (qsizetype reader = 1; reader < missing; ++reader)
        loading.emplace_back([this] { readerLoaded(loadEngine(true)); });
    for (std::thread& thread : loading)
        thread.join();
}

void TesseractTextRecognizer::readerLoaded(std::unique_ptr<Engine> engine)
{
    {
        const QMutexLocker locker(&poolMutex);
        --readersLoading;
    }
    giveBack(std::move(engine));
    // Also when the load failed: a reading waiting for it loads its own and reports why.
    engineArrived.wakeAll();
}

std::unique_ptr<TesseractTextRecognizer::Engine> TesseractTextRecognizer::loadEngine(bool languageCorrection)
{
    enginesLoaded.fetch_add(1);
    return std::make_unique<Engine>(languageCorrection);
}

int TesseractTextRecognizer::loadCount() const
{
    return enginesLoaded.load();
}

int TesseractTextRecognizer::idleEngineCount() const
{
    const QMutexLocker locker(&poolMutex);
    return int(idleEngines.size());
}

std::unique_ptr<TesseractTextRecognizer::Engine> TesseractTextRecognizer::borrow(bool languageCorrection)
{
    {
        QMutexLocker locker(&poolMutex);
        for (;;) {
            const auto idle = std::find_if(idleEngines.begin(), idleEngines.end(), [&](const auto& engine) {
                return engine->languageCorrection() == languageCorrection;
            });
            if (idle != idleEngines.end()) {
                std::unique_ptr<Engine> engine = std::move(*idle);
                idleEngines.erase(idle);
                return engine;
            }
            // An engine that a warm-up is loading comes sooner than one loaded anew beside it:
            // loads side by side slow each other down.
            if (!languageCorrection || readersLoading == 0)
                break;
            engineArrived.wait(&poolMutex);
        }
    }
    // Loading takes a while; other threads keep recognising meanwhile.
    return loadEngine(languageCorrection);
}

void TesseractTextRecognizer::giveBack(std::unique_ptr<Engine> engine)
{
    // An engine whose models did not load is dropped, so that a later recognition tries again.
    if (!engine->isLoaded())
        return;
    {
        const QMutexLocker locker(&poolMutex);
        idleEngines.push_back(std::move(engine));
    }
    engineArrived.wakeAll();
}

} // namespace quorvel
