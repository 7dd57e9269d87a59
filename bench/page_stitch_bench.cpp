// Whole-page capture matches every new picture against the last one while the page
// scrolls: 2560x1600 pictures, row hashing plus the shift search, counted in frames per
// second (items_per_second); the joining of the accepted frames beside it.

#include "capture/page/frame_matching.h"
#include "capture/page/stitching.h"

#include <benchmark/benchmark.h>

#include <QImage>
#include <QList>

namespace {

using namespace quorvel;

constexpr int frameWidth = 2560;
constexpr int frameHeight = 1600;
constexpr int step = 1280; // the capture scrolls 0.8 of the region per step
constexpr int frameCount = 6;

// Text-like content: dark strokes on a light page, different on every row, as a page of
// text in a browser, rather than noise that a match would settle at once.
const QImage& page()
{
    static const QImage picture = [] {
        QImage image(frameWidth, frameHeight + step * (frameCount - 1), QImage::Format_RGB32);
        quint32 state = 12345;
        for (int y = 0; y < image.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < frameWidth; ++x) {
                state = state * 1664525U + 1013904223U;
                row[x] = (state >> 28) == 0 ? qRgb(30, 30, 40) : qRgb(250, 250, 250);
            }
        }
        return image;
    }();
    return picture;
}

QList<QImage> frames()
{
    QList<QImage> list;
    for (int i = 0; i < frameCount; ++i)
        list.append(page().copy(0, i * step, frameWidth, frameHeight));
    return list;
}

void matchFrames(benchmark::State& state)
{
    const QList<QImage> pictures = frames();
    const RowHashTable top = rowHashes(pictures[0]);
    RowHashTable last = top;
    int next = 1;
    for (auto _ : state) {
        RowHashTable current = rowHashes(pictures[next]);
        const std::optional<ScrollMatch> match = ScrollMatch::find(last, current);
        if (!match || match->shift != step)
            state.SkipWithError("the shift was not found");
        benchmark::DoNotOptimize(match);
        last = std::move(current);
        next = next + 1 == frameCount ? 1 : next + 1;
        if (next == 1)
            last = top; // start over at the top without counting its hashing
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(matchFrames)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

void stitchSixFrames(benchmark::State& state)
{
    const QList<QImage> pictures = frames();
    const QList<ScrollMatch> matches(frameCount - 1, ScrollMatch{step, 0, 0});
    for (auto _ : state)
        benchmark::DoNotOptimize(stitchFrames(pictures, matches, 96));
    state.SetItemsProcessed(state.iterations() * frameCount);
}
BENCHMARK(stitchSixFrames)->Unit(benchmark::kMillisecond);

} // namespace
