#include "platform/platform.h"

#include "platform/linux/linux_desktop.h"
#include "platform/sim/sim_desktop.h"

namespace quorvel {

Platform::~Platform() = default;

std::unique_ptr<Platform> createPlatform()
{
    if (qEnvironmentVariable("QUORVEL_PLATFORM") == QLatin1String("sim"))
        return std::make_unique<sim::SimDesktop>(sim::SimDesktop::Clock::realTime);
    return std::make_unique<LinuxDesktop>();
}

} // namespace quorvel
