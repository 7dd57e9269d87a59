#pragma once

#include "platform/screen_capture.h"

#include <QMutex>
#include <QSet>
#include <QWaitCondition>

#include <deque>

namespace quorvel::sim {

class SimScreens;
class SimWindowList;

// Pictures of the simulated screens. Each display shows a pattern that names every pixel
// by its place, so a test can tell exactly which pixels a crop took; every on-screen
// window is painted on top, back to front, in its own plain colour.
class SimScreenCapture final : public ScreenCapture {
public:
    SimScreenCapture(const SimScreens& screens, const SimWindowList& windows);

    ScreenCaptureResult<ShareableContent> shareableContent() const override;
    bool hasScreenCaptureAccess() const override;
    ScreenCaptureResult<QImage> capture(const DisplayShot& shot) const override;
    ScreenCaptureResult<QImage> capture(const WindowShot& shot) const override;
    bool showsTranslucency() const override;

    // The colour of the display pixel at (x, y) where no window covers it.
    static QRgb patternAt(int x, int y);
    // The plain colour of a window.
    static QRgb windowColor(quint32 windowNumber);

    // Scripting.
    void setAccess(bool granted);
    // Whether the simulated desktop composites translucent windows (it does at first).
    void setShowsTranslucency(bool shows);
    // The next requests for shareable content fail with these errors, one each.
    void failNextShareableContent(const ScreenCaptureError& error);
    // Pictures of this display fail.
    void failCapturesOf(quint32 displayID, bool fail = true);
    // While held, every picture waits until the captures are let go.
    void holdCaptures();
    void releaseCaptures();
    int shareableContentRequests() const;
    int pictureCount() const;

private:
    // The whole display at its pixel size, with the windows that are not excluded.
    QImage paintDisplay(const ShareableDisplay& display, qreal scale, const QList<quint32>& excluded) const;
    void waitWhileHeld() const;

    const SimScreens& screens;
    const SimWindowList& windowList;
    mutable QMutex mutex;
    mutable QWaitCondition released;
    bool granted = true;
    bool held = false;
    bool translucency = true;
    mutable std::deque<ScreenCaptureError> failingRequests;
    QSet<quint32> failingDisplays;
    mutable int requests = 0;
    mutable int pictures = 0;
};

} // namespace quorvel::sim
