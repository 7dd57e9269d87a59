#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace quorvel {

// One timed run per repetition, reported as mean, median, spread and the slowest run:
// what a person waits for once, many times over. Use: BENCHMARK(f)->Apply(repeatedRuns<20>).
template <int repetitions> void repeatedRuns(benchmark::internal::Benchmark* benchmark)
{
    benchmark->Unit(benchmark::kMillisecond)
        ->Iterations(1)
        ->Repetitions(repetitions)
        ->ComputeStatistics("max", [](const std::vector<double>& v) { return *std::max_element(v.begin(), v.end()); })
        ->ReportAggregatesOnly();
}

} // namespace quorvel
