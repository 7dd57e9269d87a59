#pragma once

namespace quorvel {

// Whether this process runs under the test runner. The shared test main switches it on;
// behaviour that must stay quiet in tests (usage notes, real side effects) asks here.
bool isTestRun();
void setTestRun(bool active);

// Switches the fact for one scope, for a test of what is silenced in test runs.
class ScopedTestRun {
public:
    explicit ScopedTestRun(bool active);
    ~ScopedTestRun();
    ScopedTestRun(const ScopedTestRun&) = delete;
    ScopedTestRun& operator=(const ScopedTestRun&) = delete;

private:
    bool previous;
};

} // namespace quorvel
