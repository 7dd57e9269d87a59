#include "platform/linux/desktop_permissions.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using Pane = Permissions::Pane;
using Status = Permissions::Status;

// Only what the desktop really allows this build reads as granted; everything else shows
// as missing so that the features' own permission paths appear.
TEST(DesktopPermissionsTest, grantsOnlyScreenReadingAndOnlyOnAnX11Display)
{
    const struct {
        bool onX11;
        Pane pane;
        Status expected;
    } cases[] = {
        {true, Pane::screen, Status::granted},       {false, Pane::screen, Status::denied},
        {true, Pane::accessibility, Status::denied}, {true, Pane::microphone, Status::denied},
        {true, Pane::speech, Status::denied},        {true, Pane::automation, Status::denied},
    };
    for (const auto& each : cases) {
        DesktopPermissions permissions(each.onX11);
        EXPECT_EQ(permissions.status(each.pane), each.expected)
            << "pane " << int(each.pane) << " on X11 " << each.onX11;
        EXPECT_FALSE(permissions.openPane(each.pane)) << "a Linux desktop has no privacy panes";
    }
    EXPECT_FALSE(DesktopPermissions(true).hasSpeechPermission());
}

TEST(DesktopPermissionsTest, accessibilityIsGrantedWhileTheAccessibilityBusIsReachable)
{
    bool reachable = true;
    const DesktopPermissions permissions(true, [&] { return reachable; });
    EXPECT_EQ(permissions.status(Pane::accessibility), Status::granted);
    reachable = false;
    EXPECT_EQ(permissions.status(Pane::accessibility), Status::denied);
    EXPECT_EQ(permissions.status(Pane::microphone), Status::denied);
}

// Nothing asks before an application listens: an existing microphone counts as allowed.
TEST(DesktopPermissionsTest, theMicrophoneIsAllowedWhileOneExists)
{
    bool present = true;
    DesktopPermissions permissions(true, {}, [&] { return present; });
    EXPECT_EQ(permissions.status(Pane::microphone), Status::granted);
    present = false;
    EXPECT_EQ(permissions.status(Pane::microphone), Status::denied);
    EXPECT_EQ(permissions.status(Pane::speech), Status::denied);
}

} // namespace
} // namespace quorvel
