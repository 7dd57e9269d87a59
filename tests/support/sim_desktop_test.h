#pragma once

#include "platform/sim/sim_desktop.h"

#include <gtest/gtest.h>

#include <chrono>

namespace quorvel::test {

using namespace std::chrono_literals;

// A fresh simulated desktop with virtual time for every test.
class SimDesktopTest : public testing::Test {
protected:
    sim::SimDesktop desktop;

    void advance(Scheduler::Duration by) { desktop.time().advance(by); }
    void settle() { desktop.time().settle(); }
};

} // namespace quorvel::test
