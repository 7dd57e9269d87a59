#pragma once

#include "capture/page/page_capture.h"
#include "model/payloads/page_link.h"
#include "platform/input_monitor.h"
#include "platform/screens.h"
#include "platform/workspace.h"

#include <QDateTime>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class Accessibility;
struct CaptureContext;
class EventPoster;
class FloatingPanel;
class Flow;
class LongShotModel;
class Platform;
class Preferences;
class RegionFrame;
class RegionSelector;
struct SelectorOpening;
struct Starters;

// What the whole-page starter works with; all of it outlives the starter.
struct WholePageServices {
    using PageCapture = std::function<CaptureResult<std::optional<Payload>>(const ScrollingCapture::Run&)>;
    using PageLookup = std::function<std::optional<PageMover>(qint32 processID, PageControls& controls)>;

    Flow& flow;
    Platform& platform;
    // What moves the page: the desktop's, or a test's.
    Accessibility& accessibility;
    EventPoster& eventPoster;
    Preferences& preferences;
    RegionSelector& selector;
    const CaptureContext& capture;
    // Prepares and opens the shared selector the way every selector starter does.
    std::function<void(SelectorOpening)> openSelector;
    PageLink::BrowserPageReader browsers;
    // Runs blocking work off the main thread; unset, a thread of its own runs it.
    std::function<void(std::function<void()>)> inBackground;
    // Finds the part of the application's focused window that scrolls; blocks. Unset: the
    // desktop's lookup.
    PageLookup findPage;
    // Takes the page; blocks. Unset: the desktop's whole-page capture.
    PageCapture capturePage;
};

// Sends a whole scrolling page as one picture: the checks, the panel with its Stop button
// and Esc from any application, the area found in the front window or chosen in the
// selector, the capture with a frame around the area, and its end: pointer back, frame,
// key monitor and panel gone, the picture delivered or the failure shown. Main thread.
class WholePageStarter final : public QObject {
    Q_OBJECT
public:
    // The wait before the front window is read, and how long a cut page's panel stays.
    static constexpr auto lookupDelay = std::chrono::milliseconds(150);
    static constexpr auto cutPanelTime = std::chrono::milliseconds(4000);

    explicit WholePageStarter(WholePageServices services, QObject* parent = nullptr);
    ~WholePageStarter() override;

    // Makes it the flow's starter of whole-page captures.
    void connectTo(Starters& starters);

    void startLongScreenshot();

    // While a capture runs: its stop, which Stop and Esc set.
    const std::shared_ptr<ScrollingCapture::Stop>& wholePageStop() const { return stop; }
    // The panel of the run, until it is hidden at the end.
    FloatingPanel* panel() const;
    LongShotModel* model() const;

private:
    struct Run;
    using RunRef = std::shared_ptr<Run>;

    void findScrollAreaFirst(const RunRef& run);
    void lookupDone(const RunRef& run, std::optional<PageMover> found);
    void pickScrollArea(const RunRef& run);
    void scrollAreaChosen(const RunRef& run, std::optional<QRectF> area);
    void runWholePage(const RunRef& run, PageMover mover);
    void captureDone(const RunRef& run, const CaptureResult<std::optional<Payload>>& result);
    void endWholePage(const RunRef& run, std::chrono::milliseconds delay);
    QString nameWholePagePart(const RunRef& run, std::optional<PieceNumber> piece) const;
    void placePanel(const RunRef& run);
    void inBackground(std::function<void()> work);

    WholePageServices services;
    QPointer<Flow> flow;
    std::shared_ptr<ScrollingCapture::Stop> stop;
    RunRef current;
    // Set when the starter goes: pauses of a capture still running end at once.
    std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>>(false);
};

} // namespace quorvel
