#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace quorvel {

// Where a window sits in the window server's stacking, lowest first. Ordinary application
// windows are `normal`; the open-menu and window-picking rules compare against these.
namespace WindowLayer {
inline constexpr int desktop = -1000; // wallpaper and desktop icons: the desktop elements
inline constexpr int normal = 0;
inline constexpr int floating = 3; // kept above ordinary windows
inline constexpr int dock = 20; // docks and panels of the desktop
inline constexpr int overlay = 25; // tooltips and notifications
inline constexpr int popUpMenu = 101;
} // namespace WindowLayer

// One window of the desktop's window list. Bounds are in points with the origin at the top
// left of the main screen and y growing downwards, the frame the user sees included.
struct WindowInfo {
    quint32 number = 0;
    QString ownerName; // the owning application's name; empty when unknown
    std::optional<qint32> ownerPid; // none when the window does not say
    QRectF bounds;
    int layer = WindowLayer::normal;
    std::optional<QString> title; // none when the window has no name
    std::optional<qreal> alpha; // 0 to 1; none when the window does not say
    bool isOnScreen = true;

    bool operator==(const WindowInfo&) const = default;
};

struct WindowListOptions {
    bool onScreenOnly = true;
    bool excludeDesktopElements = true;
};

// The windows of every application on the desktop, front to back. Safe to read from any
// thread: delivery asks for a process from a background queue.
class WindowList {
public:
    virtual ~WindowList() = default;

    virtual QList<WindowInfo> windows(WindowListOptions options = {}) const = 0;
    // One window, on screen or not; none when there is no window of that number.
    virtual std::optional<WindowInfo> window(quint32 number) const = 0;

    // The frontmost ordinary window on screen (desktop elements left out) whose bounds
    // hold `point` and whose owner is known and is not `excludedOwner`.
    std::optional<WindowInfo> windowAt(QPointF point, std::optional<qint32> excludedOwner = {}) const;
    // The process that owns a window; none for an unknown window or an unknown owner.
    std::optional<qint32> ownerOf(quint32 number) const;
};

// Whether `bounds` hold `point`: the left and top edges are inside, the right and bottom
// edges outside, so two windows side by side never both hold one point.
bool boundsContain(const QRectF& bounds, QPointF point);

} // namespace quorvel
