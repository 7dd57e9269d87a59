// Reading the text of a whole screen and of an area, and covering the private details of a
// whole screen, with the real engine on pictures of text drawn as a 1x screen shows it.
// The argument is the screen's scale: 1 enlarges pictures twice before reading, 2 does not.

#include "capture/png_encoding.h"
#include "capture/text/redactor.h"
#include "capture/text/text_recognition.h"
#include "platform/linux/tesseract_text_recognizer.h"
#include "text_screen.h"

#include <benchmark/benchmark.h>

namespace {

using namespace quorvel;
using bench::textPicture;

void recognise(benchmark::State& state, QSize size)
{
    const QImage picture = textPicture(size);
    TesseractTextRecognizer recognizer(double(state.range(0)));
    recognizer.warmUp();
    qsizetype lines = 0;
    for (auto _ : state) {
        const auto result = recognizer.recognize(picture, {});
        lines = std::get<QList<RecognizedLine>>(result).size();
    }
    state.counters["lines"] = double(lines);
}

void recogniseWholeScreen(benchmark::State& state)
{
    recognise(state, QSize(2560, 1440));
}

void recogniseArea(benchmark::State& state)
{
    recognise(state, QSize(1200, 400));
}

// Text from an area as the user gets it: the picture's bytes read and laid out, in strips
// side by side, by engines that a text action loaded while the user dragged.
void readArea(benchmark::State& state, QSize size)
{
    const QByteArray png = encodePNG(textPicture(size)).value();
    TesseractTextRecognizer recognizer(double(state.range(0)));
    qsizetype characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareTextReading(recognizer).waitForFinished();
        state.ResumeTiming();
        characters = std::get<QString>(readText(recognizer, png)).size();
    }
    state.counters["characters"] = double(characters);
}

void readOneLine(benchmark::State& state)
{
    readArea(state, QSize(660, 44));
}

void readEighteenLines(benchmark::State& state)
{
    readArea(state, QSize(660, 390));
}

void coverWholeScreen(benchmark::State& state)
{
    const QByteArray png = encodePNG(textPicture(QSize(2560, 1440))).value();
    TesseractTextRecognizer recognizer(double(state.range(0)));
    recognizer.warmUp();
    Redactor redactor(recognizer, [] { return true; });
    int covers = 0;
    for (auto _ : state)
        covers = std::get<CoveredPng>(redactor.hide(png)).covers;
    state.counters["covers"] = covers;
}

// A read takes seconds: a few single runs, of which the median counts.
BENCHMARK(recogniseWholeScreen)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(recogniseArea)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();
BENCHMARK(readOneLine)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(10)->ReportAggregatesOnly();
BENCHMARK(readEighteenLines)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(coverWholeScreen)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();

} // namespace
