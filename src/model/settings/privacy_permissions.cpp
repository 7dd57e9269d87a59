#include "model/settings/privacy_permissions.h"

namespace quorvel {

PermissionStates permissionStates(const Permissions& permissions)
{
    using Pane = Permissions::Pane;
    PermissionStates states;
    states.screenRecording = permissions.isGranted(Pane::screen);
    states.accessibility = permissions.isGranted(Pane::accessibility);
    states.microphone = permissions.isGranted(Pane::microphone);
    if (permissions.hasSpeechPermission())
        states.speechRecognition = permissions.isGranted(Pane::speech);
    return states;
}

void openPrivacyPane(Permissions& permissions, Permissions::Pane pane)
{
    // A desktop without that pane leaves nothing to do.
    permissions.openPane(pane);
}

} // namespace quorvel
