#pragma once

#include "capture/capture_error.h"
#include "capture/region_shooter.h"
#include "platform/accessibility.h"

#include <QImage>
#include <QPointF>
#include <QRectF>

#include <atomic>
#include <chrono>
#include <functional>
#include <optional>

namespace quorvel {

class EventPoster;
class Scheduler;
class Screens;

namespace ScrollingCapture {

// Shared by reference: the whole-page panel sets it, the capture only reads it.
struct Stop {
    std::atomic<bool> requested{false};
};

} // namespace ScrollingCapture

// What moving a page needs of the desktop. `wait` pauses the capture's thread for the
// given time and answers false when the capture was cancelled meanwhile.
struct PageControls {
    Accessibility& accessibility;
    EventPoster& eventPoster;
    const Screens& screens;
    std::function<bool(std::chrono::milliseconds)> wait;
};

// The pause of a capture running off the main thread, timed by the scheduler on the main
// thread; false when `cancelled` holds once it is over. From the main thread it runs a
// local event loop instead, so the desktop keeps answering.
std::function<bool(std::chrono::milliseconds)> schedulerPause(Scheduler& scheduler, std::function<bool()> cancelled);

// How far one wheel notch scrolls until the capture has measured it: applications decide
// this themselves, so it is only a first guess, on the large side: steps counted in notches
// that turn out smaller are only slower, while notches larger than guessed would step past
// the overlap the matcher needs and end the page early.
constexpr double defaultPointsPerWheelClick = 120;

// The part of the screen that scrolls under a whole-page capture and how to move it.
// Shared by the capture and the scrolling operations, which see each other's changes.
// Geometry in global points with the origin at the bottom left, y up.
class PageMover {
public:
    QRectF area;
    AXElement bar; // its value is settable; null once wheel events scroll instead
    AXElement scrollArea; // the scroll area that holds the region, or null
    std::optional<double> startValue;
    std::optional<QImage> startView; // the region before any scrolling (found by scrolling)
    // Wheel notches the page was turned towards its top after `startView` was taken (found by
    // scrolling): the capture's first picture lies that far above the user's place, unless
    // the top of the page stopped the turn short.
    int startViewNotches = 0;
    std::optional<PageWindow> window;
    QPointF rest; // where the pointer sits while wheel events are posted
    bool restsOnBar = false;
    // How far one wheel notch moved this page, once measured.
    double pointsPerWheelClick = defaultPointsPerWheelClick;

    // Moves the rest onto a plain column of the region's first picture, so wheel events
    // land on the page rather than on a link or a control.
    void placeRest(const QImage& firstPicture);
    // The scroll bar is at the end of the page.
    bool atEnd(PageControls& controls) const;
    // Moves the page down by `step` points: by the bar, else by wheel events.
    void scrollDown(PageControls& controls, double step);

    enum class TopOutcome { atTop, stopped, cancelled };
    // Brings the page to its top, dropping a bar that turns out not to scroll.
    CaptureResult<TopOutcome> scrollToTop(PageControls& controls, const RegionShooter& shoot,
                                          const ScrollingCapture::Stop& stop);
    // Puts the page back where the user had it: the bar's first value, else `distance`
    // points up (down when negative) by wheel events, to the nearest notch of the whole
    // distance (nothing when the place was not found).
    void restore(PageControls& controls, double distance, bool notFound);
    // Measures how far one wheel notch scrolls this page (pixels of `shoot` per point
    // `scale`) and turns the notch back; keeps the first guess when nothing moved.
    bool measureWheelClick(PageControls& controls, const RegionShooter& shoot, double scale);

    // Attribute reads of the scroll area, none on any failure.
    static std::optional<double> axNumber(Accessibility& accessibility, const AXElement& element,
                                          const QString& attribute);
    // The element's frame in global points, y up.
    static std::optional<QRectF> axFrame(Accessibility& accessibility, const AXElement& element,
                                         const Screens& screens);
    // The tallest child frame that is not a scroll bar.
    static std::optional<double> axContentHeight(Accessibility& accessibility, const AXElement& element,
                                                 const Screens& screens);
};

// Puts the pointer at `point` (global points, y up).
void movePointer(PageControls& controls, QPointF point);
// Turns the wheel by `delta` points at `point`; positive scrolls towards the top.
void postWheel(PageControls& controls, double delta, QPointF point, double pointsPerWheelClick);
// The wheel notches for `delta` points: downwards never more than `delta`, so that the
// pictures keep the overlap the matcher needs; at least one either way.
int wheelClicks(double delta, double pointsPerWheelClick);

// The middle of the widest run of plain columns of `picture` (in pixels), keeping
// `marginPixels` from either side; none when no two neighbouring columns are plain.
std::optional<int> blankColumn(const QImage& picture, int marginPixels);

} // namespace quorvel
