#include "platform/linux/desktop_permissions.h"

namespace quorvel {

DesktopPermissions::DesktopPermissions(bool onX11Display, std::function<bool()> accessibilityReachable,
                                       std::function<bool()> microphonePresent)
    : onX11Display(onX11Display)
    , accessibilityReachable(std::move(accessibilityReachable))
    , microphonePresent(std::move(microphonePresent))
{
}

Permissions::Status DesktopPermissions::status(Pane permission) const
{
    if (permission == Pane::screen && onX11Display)
        return Status::granted;
    if (permission == Pane::accessibility && accessibilityReachable && accessibilityReachable())
        return Status::granted;
    if (permission == Pane::microphone && microphonePresent && microphonePresent())
        return Status::granted;
    return Status::denied;
}

} // namespace quorvel
