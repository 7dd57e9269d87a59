#include "model/settings/privacy_permissions.h"
#include "support/sim_desktop_test.h"

namespace quorvel::test {
namespace {

using Pane = Permissions::Pane;
using Status = Permissions::Status;

class PrivacyPermissionsTest : public SimDesktopTest {
protected:
    sim::SimPermissions& privacy() { return desktop.privacy(); }
};

TEST_F(PrivacyPermissionsTest, readsTheGrantedFlagsWithSpeechOnlyWhereItIsAPermissionOfItsOwn)
{
    privacy().setStatus(Pane::screen, Status::granted);
    privacy().setStatus(Pane::accessibility, Status::denied);
    privacy().setStatus(Pane::microphone, Status::granted);
    privacy().setStatus(Pane::speech, Status::granted);

    EXPECT_EQ(permissionStates(desktop.permissions()), (PermissionStates{true, false, true, std::nullopt}));
    privacy().setSpeechPermission(true);
    EXPECT_EQ(permissionStates(desktop.permissions()), (PermissionStates{true, false, true, true}));
    privacy().setStatus(Pane::speech, Status::notDetermined);
    EXPECT_EQ(permissionStates(desktop.permissions()), (PermissionStates{true, false, true, false}))
        << "not yet asked is not granted";

    EXPECT_TRUE(privacy().requests().isEmpty()) << "reading asks for nothing";
}

TEST_F(PrivacyPermissionsTest, opensTheSettingsPaneOfEachPermissionWithoutAskingForIt)
{
    const QList<Pane> panes = {Pane::screen, Pane::accessibility, Pane::microphone, Pane::speech, Pane::automation};
    for (const Pane pane : panes)
        openPrivacyPane(desktop.permissions(), pane);

    EXPECT_EQ(privacy().openedPanes(), panes);
    EXPECT_TRUE(privacy().requests().isEmpty());
}

} // namespace
} // namespace quorvel::test
