#pragma once

#include "platform/screens.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

namespace quorvel {

// Where a region frame's window goes and the clear hole in it, in global points (origin
// bottom left, y up); the hole in the window's own bottom-left coordinates.
struct RegionFrameGeometry {
    QRectF windowFrame;
    QRectF hole;

    bool operator==(const RegionFrameGeometry&) const = default;
};

// The dimmed form: the first screen the area touches (else the main screen, else the area
// itself), with the area as the hole.
RegionFrameGeometry regionFrameGeometry(const QList<ScreenInfo>& screens, const QRectF& area);

// The outline's four sides in global points (y up): bands 2 points wide, from 1 to 3 points
// outside the area, so that none of them covers a pixel of the area.
QList<QRectF> outlineEdges(const QRectF& area);

// Marks a chosen area: a thin red outline around it, or the screen dimmed with the area
// left clear and ringed in red. Click-through, above ordinary windows, never captured.
// The outline is four opaque windows along the sides rather than one see-through window
// over the area: where no compositing manager runs, a see-through window shows black, and
// a recording or a scrolling capture would read that black instead of the area.
class RegionFrame {
public:
    explicit RegionFrame(const Screens& screens);
    ~RegionFrame();
    RegionFrame(const RegionFrame&) = delete;
    RegionFrame& operator=(const RegionFrame&) = delete;

    void open(bool dimmed, const QRectF& area);
    // Hides the window; the owner then drops the frame.
    void close();
    // The shown windows: the dimmed screen, or the outline's four sides.
    QList<QWidget*> windows() const;

private:
    void openDimmed(const RegionFrameGeometry& geometry);
    void openOutline(const QRectF& area);
    QWidget* makeWindow(QWidget* view, const QRectF& frame);

    const Screens& screens;
    QList<QPointer<QWidget>> shown;
};

} // namespace quorvel
