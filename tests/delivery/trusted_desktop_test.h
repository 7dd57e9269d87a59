#pragma once

#include "support/sim_desktop_test.h"

namespace quorvel::test {

// A simulated desktop that trusts this process with its applications' accessibility.
class TrustedDesktopTest : public SimDesktopTest {
protected:
    sim::SimAccessibility& tree() { return desktop.axTree(); }

    void SetUp() override { trustAccessibility(true); }

    void trustAccessibility(bool trusted)
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility,
                                    trusted ? Permissions::Status::granted : Permissions::Status::denied);
    }
};

} // namespace quorvel::test
