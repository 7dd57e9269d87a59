#pragma once

#include "panels/bundled_fonts.h"

#include <benchmark/benchmark.h>

#include <QApplication>

namespace quorvel {

namespace detail {

inline void runRegisteredBenchmarks(int& argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

} // namespace detail

// Runs the registered benchmarks for a process that draws nothing itself: the applications
// it starts use the desktop.
inline int runBenchmarksBesideTheDesktop(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    detail::runRegisteredBenchmarks(argc, argv);
    return 0;
}

// Runs the registered benchmarks on Qt's offscreen platform with the bundled fonts, with
// one `Fixture` made for the whole run and reachable through `slot` while it runs.
template <class Fixture> int runOffscreenBenchmarks(int argc, char** argv, Fixture*& slot)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerBundledFonts();
    Fixture running;
    slot = &running;
    detail::runRegisteredBenchmarks(argc, argv);
    slot = nullptr;
    return 0;
}

} // namespace quorvel
