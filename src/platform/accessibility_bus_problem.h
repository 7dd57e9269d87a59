#pragma once

namespace quorvel {

// What keeps other applications' interfaces out of reach on a Linux desktop, where nothing
// can grant that from inside an application: the session has to provide the bus.
enum class AccessibilityBusProblem {
    none,
    noSessionBus, // no D-Bus session bus, so the accessibility bus cannot start
    notInstalled, // nothing on the session bus provides it (at-spi2-core is missing)
    notRunning, // it is provided but does not start or answer
};

} // namespace quorvel
