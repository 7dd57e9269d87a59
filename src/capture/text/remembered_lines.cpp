#include "capture/text/remembered_lines.h"

#include "capture/text/line_readings.h"

namespace quorvel {

RememberedLines::RememberedLines(Scheduler& scheduler)
    : scheduler(scheduler)
{
}

RememberedLines::~RememberedLines() = default;

std::shared_ptr<LineReadings> RememberedLines::use()
{
    if (!readings)
        readings = std::make_shared<LineReadings>();
    forgetting.start(scheduler, rest, [this] { readings.reset(); });
    return readings;
}

} // namespace quorvel
