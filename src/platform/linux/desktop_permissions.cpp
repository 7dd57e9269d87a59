#include "desktop_permissions.h"

namespace quorvel {

DesktopPermissions::DesktopPermissions(bool onX11Display)
    : onX11Display(onX11Display)
{
}

Permissions::Status DesktopPermissions::status(Pane permission) const
{
    if (permission == Pane::screen && onX11Display)
        return Status::granted;
    return Status::denied;
}

} // namespace quorvel
