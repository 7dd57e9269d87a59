#include "platform/sim/sim_screen_capture.h"

#include "platform/sim/sim_screens.h"
#include "platform/sim/sim_window_list.h"

#include <QMutexLocker>

namespace quorvel::sim {

namespace {

struct DisplayOfScreen {
    ShareableDisplay display;
    qreal scale = 1.0;
};

QList<DisplayOfScreen> displaysOf(const QList<ScreenInfo>& screens)
{
    QList<DisplayOfScreen> displays;
    const qreal mainHeight = screens.isEmpty() ? 0 : screens.first().frame.height();
    for (const ScreenInfo& screen : screens)
        if (const quint32 number = displayNumberOf(screen.name))
            displays.append({{number, flipped(screen.frame, mainHeight)}, screen.scale});
    return displays;
}

// Fills `area` of `image` (pixels) with the place pattern of a surface whose top left
// pixel lies at `origin`.
void paintPattern(QImage& image, const QRect& area, QPoint origin, quint32 windowNumber)
{
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            row[x] = windowNumber == 0 ? SimScreenCapture::patternAt(x - origin.x(), y - origin.y())
                                       : SimScreenCapture::patternAt(x - origin.x(), y - origin.y()) ^
                    (SimScreenCapture::windowColor(windowNumber) & 0x00ffffff);
    }
}

QRect pixelsOf(const QRectF& points, qreal scale)
{
    return QRectF(points.topLeft() * scale, points.size() * scale).toAlignedRect();
}

} // namespace

SimScreenCapture::SimScreenCapture(const SimScreens& screens, const SimWindowList& windows)
    : screens(screens)
    , windowList(windows)
{
}

QRgb SimScreenCapture::patternAt(int x, int y)
{
    return qRgb(x & 0xff, y & 0xff, ((x >> 8) & 0x0f) | (((y >> 8) & 0x0f) << 4));
}

QRgb SimScreenCapture::windowColor(quint32 windowNumber)
{
    const quint32 mixed = windowNumber * 2654435761u;
    return qRgb(int(mixed >> 24) | 0x80, int(mixed >> 16) & 0xff, int(mixed >> 8) & 0xff);
}

ScreenCaptureResult<ShareableContent> SimScreenCapture::shareableContent() const
{
    {
        QMutexLocker lock(&mutex);
        ++requests;
        if (!granted)
            return ScreenCaptureError{QStringLiteral("The user declined screen capture.")};
        if (!failingRequests.empty()) {
            const ScreenCaptureError error = failingRequests.front();
            failingRequests.pop_front();
            return error;
        }
    }
    QList<ShareableDisplay> displays;
    for (const DisplayOfScreen& each : displaysOf(screens.screens()))
        displays.append(each.display);
    return shareableContentOf(displays, windowList);
}

bool SimScreenCapture::hasScreenCaptureAccess() const
{
    QMutexLocker lock(&mutex);
    return granted;
}

bool SimScreenCapture::showsTranslucency() const
{
    QMutexLocker lock(&mutex);
    return translucency;
}

ScreenCaptureResult<QImage> SimScreenCapture::capture(const DisplayShot& shot) const
{
    waitWhileHeld();
    {
        QMutexLocker lock(&mutex);
        if (!granted || failingDisplays.contains(shot.displayID))
            return ScreenCaptureError{QStringLiteral("The display could not be captured.")};
        ++pictures;
    }
    for (const DisplayOfScreen& each : displaysOf(screens.screens())) {
        if (each.display.displayID != shot.displayID)
            continue;
        const QImage whole = paintDisplay(each.display, each.scale, shot.excludedWindowIDs);
        const QRect source = shot.sourceRect ? pixelsOf(*shot.sourceRect, each.scale) : whole.rect();
        const QImage picture = cutAndScale(whole, source, shot.outputSize.isEmpty() ? source.size() : shot.outputSize);
        if (picture.isNull())
            return ScreenCaptureError{QStringLiteral("The area lies outside the display.")};
        return picture;
    }
    return ScreenCaptureError{QStringLiteral("The display is not connected.")};
}

ScreenCaptureResult<QImage> SimScreenCapture::capture(const WindowShot& shot) const
{
    waitWhileHeld();
    {
        QMutexLocker lock(&mutex);
        if (!granted)
            return ScreenCaptureError{QStringLiteral("The window could not be captured.")};
        ++pictures;
    }
    const std::optional<WindowInfo> window = windowList.window(shot.windowID);
    if (!window || !window->isOnScreen)
        return ScreenCaptureError{QStringLiteral("The window is not on screen.")};
    // A window is drawn at the pixel density of the screen it lies on.
    qreal scale = 1.0;
    const QList<DisplayOfScreen> displays = displaysOf(screens.screens());
    for (const DisplayOfScreen& each : displays)
        if (each.display.frame.intersects(window->bounds)) {
            scale = each.scale;
            break;
        }
    QImage whole(pixelsOf(QRectF(QPointF(), window->bounds.size()), scale).size(), QImage::Format_RGB32);
    paintPattern(whole, whole.rect(), {}, window->number);
    const QRect source = shot.sourceRect ? pixelsOf(*shot.sourceRect, scale) : whole.rect();
    const QImage picture = cutAndScale(whole, source, shot.outputSize.isEmpty() ? source.size() : shot.outputSize);
    if (picture.isNull())
        return ScreenCaptureError{QStringLiteral("The area lies outside the window.")};
    return picture;
}

QImage SimScreenCapture::paintDisplay(const ShareableDisplay& display, qreal scale,
                                      const QList<quint32>& excluded) const
{
    QImage image(int(display.frame.width() * scale), int(display.frame.height() * scale), QImage::Format_RGB32);
    paintPattern(image, image.rect(), {}, 0);
    const QList<WindowInfo> frontToBack = windowList.windows({.onScreenOnly = true, .excludeDesktopElements = false});
    for (auto window = frontToBack.crbegin(); window != frontToBack.crend(); ++window) {
        if (excluded.contains(window->number))
            continue;
        const QRect area = pixelsOf(window->bounds.translated(-display.frame.topLeft()), scale);
        paintPattern(image, area, area.topLeft(), window->number);
    }
    return image;
}

void SimScreenCapture::waitWhileHeld() const
{
    QMutexLocker lock(&mutex);
    while (held)
        released.wait(&mutex);
}

void SimScreenCapture::setAccess(bool access)
{
    QMutexLocker lock(&mutex);
    granted = access;
}

void SimScreenCapture::setShowsTranslucency(bool shows)
{
    QMutexLocker lock(&mutex);
    translucency = shows;
}

void SimScreenCapture::failNextShareableContent(const ScreenCaptureError& error)
{
    QMutexLocker lock(&mutex);
    failingRequests.push_back(error);
}

void SimScreenCapture::failCapturesOf(quint32 displayID, bool fail)
{
    QMutexLocker lock(&mutex);
    if (fail)
        failingDisplays.insert(displayID);
    else
        failingDisplays.remove(displayID);
}

void SimScreenCapture::holdCaptures()
{
    QMutexLocker lock(&mutex);
    held = true;
}

void SimScreenCapture::releaseCaptures()
{
    QMutexLocker lock(&mutex);
    held = false;
    released.wakeAll();
}

int SimScreenCapture::shareableContentRequests() const
{
    QMutexLocker lock(&mutex);
    return requests;
}

int SimScreenCapture::pictureCount() const
{
    QMutexLocker lock(&mutex);
    return pictures;
}

} // namespace quorvel::sim
