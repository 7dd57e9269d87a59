#include "platform/sim/sim_hot_keys.h"

#include "platform/main_queue.h"

#include <algorithm>

namespace quorvel::sim {

bool SimHotKeys::registerHotKey(HotKeyId id, quint32 keyCode, quint32 modifiers)
{
    const Combination combination{keyCode, modifiers};
    if (heldElsewhere.contains(combination))
        return false;
    const HotKeyId holder = registrations.key(combination, id);
    if (holder != id)
        return false;
    registrations.insert(id, combination);
    return true;
}

void SimHotKeys::unregisterHotKey(HotKeyId id)
{
    registrations.remove(id);
}

void SimHotKeys::holdElsewhere(quint32 keyCode, quint32 modifiers)
{
    heldElsewhere.insert({keyCode, modifiers});
}

bool SimHotKeys::press(quint32 keyCode, quint32 modifiers)
{
    const Combination combination{keyCode, modifiers};
    const auto holder = std::find(registrations.cbegin(), registrations.cend(), combination);
    if (holder == registrations.cend())
        return false;
    performOnMainRunLoop(this, [this, id = holder.key()] { Q_EMIT pressed(id); });
    return true;
}

} // namespace quorvel::sim
