#pragma once

#include <gtest/gtest.h>

#include <QtGlobal>

namespace quorvel::test {

// Whether this machine installed every part of the real desktop that the tests use (CI
// sets QUORVEL_DESKTOP_PARTS_REQUIRED=1 after scripts/deps ran): there a missing part is a
// fault to report, not a reason to skip.
inline bool desktopPartsRequired()
{
    return qEnvironmentVariableIntValue("QUORVEL_DESKTOP_PARTS_REQUIRED") == 1;
}

} // namespace quorvel::test

// Ends the current test where a part of the real desktop (the X server, the window manager,
// an application, a sound server, a speech model) is missing, with the reason streamed
// after it: a skip, or a failure where the machine must have every part.
#define QUORVEL_SKIP_WITHOUT_DESKTOP_PART()                                                                            \
    return GTEST_MESSAGE_(::quorvel::test::desktopPartsRequired()                                                      \
                              ? "A part of the real desktop that this machine must have is missing"                    \
                              : "",                                                                                    \
                          ::quorvel::test::desktopPartsRequired() ? ::testing::TestPartResult::kFatalFailure           \
                                                                  : ::testing::TestPartResult::kSkip)
