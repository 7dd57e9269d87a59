// Every log line of a send passes through the store, on whatever thread logs it.

#include "platform/log.h"

#include <benchmark/benchmark.h>

namespace {

void appendEntry(benchmark::State& state)
{
    quorvel::LogStore store(20000);
    const quorvel::LogEntry entry{QDateTime::currentDateTimeUtc(), QStringLiteral("app.quorvel.timing"),
                                  QStringLiteral("capture 12 ms")};
    for (auto _ : state)
        store.append(entry);
}
BENCHMARK(appendEntry)->Threads(1)->Threads(4);

} // namespace
