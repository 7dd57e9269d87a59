#pragma once

#include <compare>

namespace quorvel {

// The release of the system in the numbering the features are described against:
// recording an area needs 15 or later.
struct SystemVersion {
    int major = 0;
    int minor = 0;

    auto operator<=>(const SystemVersion&) const = default;
};

inline constexpr SystemVersion firstVersionThatRecords{15, 0};

// What this desktop counts as. An X11 desktop records an area with our own recorder,
// so it counts as the first release that records and claims nothing newer.
SystemVersion runningSystemVersion();

} // namespace quorvel
