#pragma once

#include "capture/page/page_mover.h"
#include "capture/page/stitching.h"

#include <functional>
#include <optional>

namespace quorvel {

struct CaptureContext;

namespace ScrollingCapture {

// The progress the whole-page panel shows.
struct Stage {
    enum class Kind { taking, cut, finding, toTop };
    Kind kind = Kind::finding;
    int screens = 0; // taking: screens taken so far; cut: the limit

    bool operator==(const Stage&) const = default;
};

// The most screens one page takes; the rest of a longer page is cut off.
constexpr int screenLimit = 15;

using ShooterMaker =
    std::function<CaptureResult<RegionShooter>(const ScreenInfo&, const std::optional<PageWindow>&, const QRectF&)>;

struct Run {
    PageMover& mover;
    const Stop& stop;
    WholePageNaming naming;
    // Reports each stage; the caller hands it to the panel on the main thread.
    std::function<void(const Stage&)> setStage;
    PageControls& controls;
    const CaptureContext& context;
    // The region shooter; tests give their own page.
    ShooterMaker makeShooter;
};

// Takes the whole page under the mover from its top down, until its end, Stop, or the
// screen limit, joins the pictures and puts the page back where the user had it, on every
// way out. None when Stop was pressed on the way to the top or the capture was cancelled.
CaptureResult<std::optional<Payload>> run(const Run& request);

// The region shooter of the desktop.
ShooterMaker desktopShooterMaker(const CaptureContext& context);

} // namespace ScrollingCapture

} // namespace quorvel
