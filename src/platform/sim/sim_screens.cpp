#include "platform/sim/sim_screens.h"

namespace quorvel::sim {

SimScreens::SimScreens()
    : layout{{QStringLiteral("Built-in Display"), QRectF(0, 0, 1440, 900), QRectF(0, 0, 1440, 875), 2.0}}
    , mouse(720, 450)
{
}

} // namespace quorvel::sim
