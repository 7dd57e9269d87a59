#pragma once

#include "panels/bundled_fonts.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace quorvel {

// Runs the registered benchmarks on Qt's offscreen platform with the bundled fonts, with
// one `Fixture` made for the whole run and reachable through `slot` while it runs.
template <class Fixture> int runOffscreenBenchmarks(int argc, char** argv, Fixture*& slot)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerBundledFonts();
    Fixture running;
    slot = &running;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    slot = nullptr;
    return 0;
}

} // namespace quorvel
