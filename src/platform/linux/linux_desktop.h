#pragma once

#include "platform/platform.h"

namespace quorvel {

// The real services of a Linux (X11) desktop.
class LinuxDesktop final : public Platform {
public:
    LinuxDesktop();
};

} // namespace quorvel
