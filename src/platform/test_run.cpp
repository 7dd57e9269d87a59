#include "platform/test_run.h"

#include <atomic>

namespace quorvel {

namespace {
std::atomic<bool> testRunActive{false};
}

bool isTestRun()
{
    return testRunActive.load(std::memory_order_relaxed);
}

void setTestRun(bool active)
{
    testRunActive.store(active, std::memory_order_relaxed);
}

ScopedTestRun::ScopedTestRun(bool active)
    : previous(isTestRun())
{
    setTestRun(active);
}

ScopedTestRun::~ScopedTestRun()
{
    setTestRun(previous);
}

} // namespace quorvel
