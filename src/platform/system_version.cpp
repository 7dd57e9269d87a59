#include "platform/system_version.h"

namespace quorvel {

SystemVersion runningSystemVersion()
{
    return firstVersionThatRecords;
}

} // namespace quorvel
