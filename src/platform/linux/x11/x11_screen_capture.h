#pragma once

#include "platform/screen_capture.h"

#include <QByteArray>
#include <QMutex>

#include <chrono>
#include <memory>

namespace quorvel {

class WindowList;

// Pictures of an X11 screen, read through a connection of its own so that any thread may
// ask. Pixels travel through shared memory where the server offers it. Displays are the
// server's RandR monitors (the whole screen when it has none), named as Qt names them.
// A single window comes from the compositing manager's off-screen copy when one runs, so
// windows above it do not show; without one it is the part of the screen the window
// covers. X11 cannot leave windows out of a picture of the screen: excluded windows are
// unmapped for the shot and mapped again right after it. Any client may read the screen,
// so access is granted wherever reading works.
class X11ScreenCapture final : public ScreenCapture {
public:
    // An empty display name means there is no X11 display: every capture fails.
    // `pixelsPerPoint` turns points into the server's pixels. `redrawWait` is how long the
    // windows beneath an unmapped one get to draw themselves again before the shot.
    X11ScreenCapture(QByteArray displayName, const WindowList& windowList, qreal pixelsPerPoint = 1.0,
                     std::chrono::milliseconds redrawWait = std::chrono::milliseconds(60));
    ~X11ScreenCapture() override;

    ScreenCaptureResult<ShareableContent> shareableContent() const override;
    bool hasScreenCaptureAccess() const override;
    ScreenCaptureResult<QImage> capture(const DisplayShot& shot) const override;
    ScreenCaptureResult<QImage> capture(const WindowShot& shot) const override;
    // Translucency needs a compositing manager.
    bool showsTranslucency() const override;

private:
    struct Connection;

    // Opened on first use; dropped and opened again after the server went away. Call with
    // the mutex held.
    Connection* connection() const;

    QByteArray displayName;
    const WindowList& windowList;
    qreal pixelsPerPoint;
    std::chrono::milliseconds redrawWait;
    mutable QMutex mutex;
    mutable std::unique_ptr<Connection> openConnection;
};

} // namespace quorvel
