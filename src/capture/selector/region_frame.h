#pragma once

#include "platform/screens.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <optional>

namespace quorvel {

// Where a region frame's window goes and the clear hole in it, in global points (origin
// bottom left, y up); the hole in the window's own bottom-left coordinates.
struct RegionFrameGeometry {
    QRectF windowFrame;
    std::optional<QRectF> hole;

    bool operator==(const RegionFrameGeometry&) const = default;
};

// Dimmed: the first screen the area touches (else the main screen, else the area itself),
// with the area as the hole. Outline: the area grown by 3 points, no hole.
RegionFrameGeometry regionFrameGeometry(const QList<ScreenInfo>& screens, bool dimmed, const QRectF& area);

// Marks a chosen area: a thin red outline around it, or the screen dimmed with the area
// left clear and ringed in red. Click-through, above ordinary windows, never captured.
class RegionFrame {
public:
    explicit RegionFrame(const Screens& screens);
    ~RegionFrame();
    RegionFrame(const RegionFrame&) = delete;
    RegionFrame& operator=(const RegionFrame&) = delete;

    void open(bool dimmed, const QRectF& area);
    // Hides the window; the owner then drops the frame.
    void close();
    QWidget* window() const { return shown; }

private:
    const Screens& screens;
    QPointer<QWidget> shown;
};

} // namespace quorvel
