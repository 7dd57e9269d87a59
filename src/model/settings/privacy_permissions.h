#pragma once

#include "platform/permissions.h"

#include <optional>

namespace quorvel {

// The granted flags that the home page, the permissions page and the setup show. Two
// readings are compared as a whole to notice a permission granted meanwhile.
struct PermissionStates {
    bool screenRecording = false;
    bool accessibility = false;
    bool microphone = false;
    // Only where speech recognition is a permission of its own; otherwise the microphone
    // covers it and there is no such flag.
    std::optional<bool> speechRecognition;

    bool operator==(const PermissionStates&) const = default;
};

// Reads the flags without asking for anything and without a prompt.
PermissionStates permissionStates(const Permissions& permissions);

// Opens the desktop's settings at the privacy pane of one permission.
void openPrivacyPane(Permissions& permissions, Permissions::Pane pane);

} // namespace quorvel
