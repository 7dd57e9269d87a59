// Reading the text of a whole screen and of an area, and covering the private details of a
// whole screen, with the real engine on pictures of text drawn as a 1x screen shows it.
// The argument is the screen's scale: 1 enlarges pictures twice before reading, 2 does not.

#include "capture/png_encoding.h"
#include "capture/text/area_read_ahead.h"
#include "capture/text/line_readings.h"
#include "capture/text/redactor.h"
#include "capture/text/text_recognition.h"
#include "platform/linux/tesseract_text_recognizer.h"
#include "platform/sim/virtual_scheduler.h"
#include "reading_runs.h"
#include "text_screen.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace quorvel;
using bench::afterADrag;
using bench::dragCases;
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

// Text from an area read cold, nothing read while the user dragged.
void readArea(benchmark::State& state, QSize size)
{
    TesseractTextRecognizer recognizer(double(state.range(0)));
    bench::readAreaCold(state, encodePNG(textPicture(size)).value(), recognizer);
}

void readOneLine(benchmark::State& state)
{
    readArea(state, QSize(660, 44));
}

void readEighteenLines(benchmark::State& state)
{
    readArea(state, QSize(660, 390));
}

// The same eighteen lines read as whole strips side by side, as every picture's text is
// read: the area's reading before it went line by line.
void readEighteenLinesInStrips(benchmark::State& state)
{
    const QByteArray png = encodePNG(textPicture(QSize(660, 390))).value();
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

// Eighteen lines of the first column, as in readEighteenLines, down to the gap below them.
const QRectF eighteenLines(0, 0, 650, 376);

// Text from an area after a drag.
void readEighteenLinesAfterADrag(benchmark::State& state)
{
    TesseractTextRecognizer recognizer(double(state.range(0)));
    afterADrag(
        state, textPicture(QSize(1280, 800)), eighteenLines, recognizer, areaTextReading,
        [&recognizer](const QByteArray& png, LineReadings& readings) {
            return double(std::get<QString>(readAreaText(recognizer, png, readings)).size());
        },
        "characters");
}

// Covering an area after a drag: its lines read ahead as covering reads them, with the
// screenshots' lines read lately (none the first time).
void coverEighteenLinesAfterADrag(benchmark::State& state)
{
    TesseractTextRecognizer recognizer(double(state.range(0)));
    sim::VirtualScheduler scheduler;
    const auto redactor = std::make_shared<Redactor>(recognizer, scheduler, [] { return true; });
    afterADrag(
        state, textPicture(QSize(1280, 800)), eighteenLines, recognizer,
        [redactor] {
            AheadReading reading = redactor->aheadReading();
            reading.readings = std::make_shared<LineReadings>();
            return reading;
        },
        [redactor](const QByteArray& png, LineReadings& readings) {
            return double(std::get<CoveredPng>(redactor->hide(png, readings)).covers);
        },
        "covers");
}

// Covering a whole screen of text the first time, with no line of it read before.
void coverWholeScreen(benchmark::State& state)
{
    bench::coverCold(state, textPicture(QSize(2560, 1440)), double(state.range(0)));
}

// Covering the same unchanged screen again: its lines are found by their pixels.
void coverWholeScreenAgain(benchmark::State& state)
{
    const QByteArray png = encodePNG(textPicture(QSize(2560, 1440))).value();
    TesseractTextRecognizer recognizer(double(state.range(0)));
    sim::VirtualScheduler scheduler;
    Redactor redactor(recognizer, scheduler, [] { return true; });
    LineReadings remembered;
    (void)redactor.hide(png, remembered);
    int covers = 0;
    for (auto _ : state)
        covers = std::get<CoveredPng>(redactor.hide(png, remembered)).covers;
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
BENCHMARK(readEighteenLinesInStrips)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(10)
    ->ReportAggregatesOnly();
BENCHMARK(readEighteenLinesAfterADrag)->Apply(dragCases);
BENCHMARK(coverEighteenLinesAfterADrag)->Apply(dragCases);
BENCHMARK(coverWholeScreen)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(3)
    ->ReportAggregatesOnly();
BENCHMARK(coverWholeScreenAgain)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

} // namespace
