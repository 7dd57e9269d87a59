#pragma once

#include "capture/png_encoding.h"
#include "capture/text/area_read_ahead.h"
#include "capture/text/line_readings.h"
#include "capture/text/redactor.h"
#include "capture/text/text_recognition.h"
#include "platform/linux/tesseract_text_recognizer.h"
#include "platform/sim/virtual_scheduler.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace quorvel::bench {

// Covering the private details of `screen` the first time, with no line of it read before,
// read as a screen of `scale` shows it.
inline void coverCold(benchmark::State& state, const QImage& screen, double scale)
{
    const QByteArray png = encodePNG(screen).value();
    TesseractTextRecognizer recognizer(scale);
    recognizer.warmUp();
    sim::VirtualScheduler scheduler;
    Redactor redactor(recognizer, scheduler, [] { return true; });
    int covers = 0;
    for (auto _ : state) {
        LineReadings nothingRead;
        covers = std::get<CoveredPng>(redactor.hide(png, nothingRead)).covers;
    }
    state.counters["covers"] = covers;
}

// Text from an area read cold, with nothing read while the user dragged: the picture's `png`
// read and laid out, line by line side by side, by engines that a text action loaded while
// the user dragged.
inline void readAreaCold(benchmark::State& state, const QByteArray& png, TextRecognizer& recognizer)
{
    qsizetype characters = 0;
    for (auto _ : state) {
        state.PauseTiming();
        prepareTextReading(recognizer).waitForFinished();
        LineReadings nothingRead;
        state.ResumeTiming();
        characters = std::get<QString>(readAreaText(recognizer, png, nothingRead)).size();
    }
    state.counters["characters"] = double(characters);
}

// An area as the user gets it after dragging it over a frozen `screen`: the area grows from
// the top left corner of `area` to its full size in pointer steps 60 times a second for
// `drag` (the benchmark's second argument, in milliseconds), the pointer rests for `rest`
// (the third), and the clock runs from the release: the cut, its PNG and `release` reading
// it, `reading` going on from what was read ahead, which it counts as `what`.
inline void afterADrag(benchmark::State& state, const QImage& screen, const QRectF& area, TextRecognizer& recognizer,
                       const std::function<AheadReading()>& reading,
                       const std::function<double(const QByteArray& png, LineReadings&)>& release, const char* what)
{
    using namespace std::chrono_literals;
    const auto drag = std::chrono::milliseconds(state.range(1));
    const auto rest = std::chrono::milliseconds(state.range(2));
    constexpr auto pointerStep = 16ms;
    ScreenInfo display;
    display.frame = QRectF(screen.rect());
    const auto cut = [&screen](const QRectF& rect, const ScreenInfo&) {
        return std::optional(screen.copy(rect.toAlignedRect()));
    };
    double count = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto kept = std::make_unique<KeptEngines>(recognizer);
        prepareTextReading(recognizer).waitForFinished();
        auto ahead = std::make_unique<AreaTextReadAhead>(recognizer, cut, reading());
        const auto start = std::chrono::steady_clock::now();
        const int steps = std::max(int(drag / pointerStep), 1);
        for (int step = 1; step <= steps; ++step) {
            const double done = double(step) / steps;
            ahead->follow(QRectF(area.topLeft(), area.size() * done), display);
            std::this_thread::sleep_until(start + step * pointerStep);
        }
        std::this_thread::sleep_for(rest);
        ahead->stop();
        state.ResumeTiming();
        const QByteArray png = encodePNG(screen.copy(area.toAlignedRect())).value();
        count = release(png, *ahead->readings());
        state.PauseTiming();
        ahead.reset(); // waits for lines still being read ahead
        kept.reset();
        state.ResumeTiming();
    }
    state.counters[what] = count;
}

// Scale, drag and rest in milliseconds: a brisk drag released at once, one that rests a
// moment, and one that rests until everything is read; then a person's drag, 750 ms.
inline void dragCases(benchmark::internal::Benchmark* bench)
{
    bench->Args({1, 600, 0})
        ->Args({1, 800, 200})
        ->Args({1, 600, 2000})
        ->Args({1, 750, 0})
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(10)
        ->ReportAggregatesOnly();
}

} // namespace quorvel::bench
