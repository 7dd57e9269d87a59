#include "hub/general/login_switch.h"

#include "platform/login_items.h"

namespace quorvel {

LoginSwitch::LoginSwitch(LoginItems& items, QObject* parent)
    : QObject(parent)
    , items(items)
    , on(items.isEnabled())
{
}

void LoginSwitch::turn(bool wanted)
{
    if (wanted == on)
        return;
    const std::optional<QString> failure = wanted ? items.registerItem() : items.unregisterItem();
    if (failure) {
        lastError = *failure;
        on = items.isEnabled();
    } else {
        lastError.reset();
        on = wanted;
    }
    Q_EMIT changed();
}

} // namespace quorvel
