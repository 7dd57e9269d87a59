#pragma once

namespace quorvel {

// The desktop's privacy permissions: which are granted, asking for one, and the desktop's
// settings pane of each. Readings never ask the user and never show a prompt.
class Permissions {
public:
    // The permissions, in the order of their settings panes.
    enum class Pane {
        screen, // screen recording
        accessibility, // reading and driving other applications' interfaces
        microphone,
        speech, // speech recognition
        automation, // scripting other applications
    };
    enum class Status { notDetermined, denied, granted };

    virtual ~Permissions() = default;

    virtual Status status(Pane permission) const = 0;
    bool isGranted(Pane permission) const { return status(permission) == Status::granted; }
    // Whether speech recognition is a permission of its own here; when it is not, the
    // speech engine needs only the microphone.
    virtual bool hasSpeechPermission() const = 0;

    // Shows the desktop's own request for the permission; the answer shows in `status`
    // later, once the user has given it.
    virtual void request(Pane permission) = 0;
    // Opens the desktop's settings at the permission's pane; false when there is none.
    virtual bool openPane(Pane permission) = 0;
};

} // namespace quorvel
