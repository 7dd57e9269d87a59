#pragma once

#include "platform/scheduler.h"

#include <QMutex>
#include <QString>

#include <optional>

namespace quorvel {

// How long each step of a send takes, counted from the moment the send began, written to
// the "timing" log category as "+153 ms overlay up" so that the delay between a key press
// and the pasted message can be read back step by step. Always on; one line per mark.
// The send flow starts the count on the main thread; marks may come from any thread.
class Timing {
public:
    explicit Timing(const Scheduler& clock);

    // Begins a new count: "+0 ms " and the label.
    void start(const QString& label);
    // The milliseconds since the count began, and the label. Before any start the count
    // runs from the trace's first use; it never times out.
    void mark(const QString& label);

    void markSendListShown() { mark(QStringLiteral("send list shown")); }
    void markOverlayUp() { mark(QStringLiteral("overlay up")); }
    void markSelectionDone() { mark(QStringLiteral("selection done")); }
    void markScreenPictureReady() { mark(QStringLiteral("screen picture ready")); }
    void markPngEncoded() { mark(QStringLiteral("png encoded")); }
    // A capture's payload is ready; `pngByteCount` is 0 for a payload that is not a picture.
    void markCaptured(qint64 pngByteCount);
    // A payload of this kind ("Screenshot", "Text", …) is routed or handed over.
    void markDeliver(const QString& kindName);
    void markAskedToActivate() { mark(QStringLiteral("asked to activate")); }
    void markFront(bool front);
    void markKeysUp() { mark(QStringLiteral("keys up, waiting for focus")); }
    void markHeld(quint64 modifierFlags);
    void markFocusReady() { mark(QStringLiteral("focus ready")); }
    // How the message-box search ended: "messageBox", "userField" or "notFound".
    void markMessageBox(const QString& searchResult);
    void markPressedCmdV() { mark(QStringLiteral("pressed cmd-v")); }
    void markToast() { mark(QStringLiteral("toast")); }

private:
    const Scheduler& clock;
    QMutex lock;
    std::optional<Scheduler::Duration> origin; // made at the first use of the trace
};

} // namespace quorvel
