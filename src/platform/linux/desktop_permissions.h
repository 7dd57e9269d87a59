#pragma once

#include "platform/permissions.h"

#include <functional>

namespace quorvel {

// What a Linux desktop grants this build. X11 lets every client read the screen, so screen
// recording is granted on an X11 display; other applications can be read and driven
// while the accessibility bus is reachable; the microphone is granted whenever one exists:
// the desktop asks nothing before an application listens, and speech is recognised on the
// machine without a permission of its own. Nothing else can be granted: this build cannot
// yet script other applications, and the desktop has no privacy panes to open. Those
// report as denied, so that every feature shows its own permission path.
class DesktopPermissions final : public Permissions {
public:
    explicit DesktopPermissions(bool onX11Display, std::function<bool()> accessibilityReachable = {},
                                std::function<bool()> microphonePresent = {});

    Status status(Pane permission) const override;
    bool hasSpeechPermission() const override { return false; }
    void request(Pane) override { }
    bool openPane(Pane) override { return false; }

private:
    bool onX11Display;
    std::function<bool()> accessibilityReachable;
    std::function<bool()> microphonePresent;
};

} // namespace quorvel
