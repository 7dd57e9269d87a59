#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

#include <optional>
#include <variant>

namespace quorvel {

// One display that can be captured. Frames are in points with the origin at the top left
// of the main screen and y growing downwards.
struct ShareableDisplay {
    quint32 displayID = 0;
    QRectF frame;

    bool operator==(const ShareableDisplay&) const = default;
};

// One on-screen window that can be captured, front to back as the desktop stacks them.
struct ShareableWindow {
    quint32 windowID = 0;
    QRectF frame; // points, top-left origin, the window manager's frame included
    std::optional<qint32> owningProcessID;
    QString owningApplicationName;
    int windowLayer = 0;
    std::optional<QString> title;

    bool operator==(const ShareableWindow&) const = default;
};

struct ShareableApplication {
    qint32 processID = 0;
    QString applicationName;

    bool operator==(const ShareableApplication&) const = default;
};

// What the desktop lets this process capture right now: on-screen windows only, the
// desktop's own windows included.
struct ShareableContent {
    QList<ShareableDisplay> displays;
    QList<ShareableWindow> windows;
    QList<ShareableApplication> applications;
};

// The desktop's own failure of a capture, passed on to the user as it comes.
struct ScreenCaptureError {
    QString description;

    bool operator==(const ScreenCaptureError&) const = default;
};

template <typename T> using ScreenCaptureResult = std::variant<T, ScreenCaptureError>;

// One picture of a display without the excluded windows. `sourceRect` is in the display's
// own points (origin at its top left); none takes the whole display. The picture is the
// source scaled to `outputSize` pixels, without the pointer.
struct DisplayShot {
    quint32 displayID = 0;
    QList<quint32> excludedWindowIDs;
    QSize outputSize;
    std::optional<QRectF> sourceRect;
};

// One picture of a single window, without what lies above it where the desktop can tell
// the window apart. Where it cannot, the picture is what the screen shows, and at least the
// excluded windows are left out. `sourceRect` is in the window's own points (origin at its
// top left); none takes it whole.
struct WindowShot {
    quint32 windowID = 0;
    QSize outputSize;
    std::optional<QRectF> sourceRect;
    QList<quint32> excludedWindowIDs;
};

// Pictures of the screen. Every call may block while the desktop answers; safe on any
// thread, never on the main thread when it can be avoided.
class ScreenCapture {
public:
    virtual ~ScreenCapture() = default;

    virtual ScreenCaptureResult<ShareableContent> shareableContent() const = 0;
    // Whether this process may read the screen; asks nobody and shows nothing.
    virtual bool hasScreenCaptureAccess() const = 0;
    virtual ScreenCaptureResult<QImage> capture(const DisplayShot& shot) const = 0;
    virtual ScreenCaptureResult<QImage> capture(const WindowShot& shot) const = 0;
    // Whether something blends translucent windows over what lies behind them; where
    // nothing does, their clear parts show black.
    virtual bool showsTranslucency() const = 0;
};

class WindowList;

// The shareable content of these displays and of the window list's on-screen windows,
// desktop elements included; each owner with a known process is one application.
ShareableContent shareableContentOf(QList<ShareableDisplay> displays, const WindowList& windowList);

// The number under which screen capture knows the display of this name; the same name
// always gives the same number, and no name gives 0.
quint32 displayNumberOf(const QString& screenName);

// The part of `picture` under `sourcePixels` (clipped to it), scaled to `outputSize`
// unless it has that size already. A null image when nothing of the source is inside.
QImage cutAndScale(const QImage& picture, const QRect& sourcePixels, QSize outputSize);

} // namespace quorvel
