#pragma once

#include "quorvel_session.h"

#include <gtest/gtest.h>

#include <optional>

namespace quorvel::test {

// A test of the application as a user's session runs it: on the real desktop, with a tray.
class TrayApplicationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        ASSERT_TRUE(TrayApplicationRun::startTrayHost(*desktop)) << "the tray host (trayer) is needed";
        quorvel.emplace(*desktop);
    }

    RealDesktop* desktop = nullptr;
    std::optional<TrayApplicationRun> quorvel;
};

} // namespace quorvel::test
