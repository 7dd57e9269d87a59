#include "flow/whole_page_starter.h"

#include "capture/capture_context.h"
#include "capture/page/page_finder.h"
#include "capture/region_shooter.h"
#include "capture/selector/region_frame.h"
#include "capture/selector/region_selector.h"
#include "flow/flow.h"
#include "flow/screenshot_starter.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "model/file_names.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "panels/panel/window_marks.h"
#include "platform/background_queue.h"
#include "platform/main_queue.h"
#include "platform/permissions.h"
#include "platform/platform.h"
#include "review/page/long_shot_model.h"
#include "review/page/long_shot_view.h"

#include <QtConcurrent/QtConcurrentRun>

namespace quorvel {

// Everything one whole-page capture keeps from its start to its end.
struct WholePageStarter::Run {
    QPointF mouse; // where the pointer was when the action started
    std::optional<RunningApplication> source;
    std::shared_ptr<PageLink::Pending> page;
    QDateTime started;
    std::shared_ptr<ScrollingCapture::Stop> stop;
    QPointer<FloatingPanel> panel;
    QPointer<LongShotModel> model;
    std::unique_ptr<RegionFrame> frame;
    std::optional<InputMonitor::MonitorId> keyMonitor;
    std::unique_ptr<PageControls> controls; // also used by the capture's thread
    std::shared_ptr<PageMover> mover;
    // Set on the capture's thread when the page was cut at the limit.
    std::shared_ptr<std::atomic<bool>> cut = std::make_shared<std::atomic<bool>>(false);
    bool ended = false;
};

WholePageStarter::WholePageStarter(WholePageServices given, QObject* parent)
    : QObject(parent)
    , services(std::move(given))
    , flow(&services.flow)
{
    if (!services.findPage) {
        const CaptureContext& context = services.capture;
        services.findPage = [&context](qint32 processID, PageControls& controls) {
            return findPageMover(processID, controls,
                                 [&context](const QRectF& rect) { return regionSnapshot(rect, context); });
        };
    }
    if (!services.capturePage)
        services.capturePage = [](const ScrollingCapture::Run& request) { return ScrollingCapture::run(request); };
}

WholePageStarter::~WholePageStarter()
{
    *gone = true;
    if (current && current->stop)
        current->stop->requested = true;
    if (current)
        endWholePage(current, std::chrono::milliseconds(0));
}

void WholePageStarter::connectTo(Starters& starters)
{
    starters.startLongScreenshot = [self = QPointer<WholePageStarter>(this)] {
        if (self)
            self->startLongScreenshot();
    };
}

FloatingPanel* WholePageStarter::panel() const
{
    return current ? current->panel.data() : nullptr;
}

LongShotModel* WholePageStarter::model() const
{
    return current ? current->model.data() : nullptr;
}

void WholePageStarter::inBackground(std::function<void()> work)
{
    if (services.inBackground)
        services.inBackground(std::move(work));
    else
        (void)QtConcurrent::run(&backgroundPool(), std::move(work));
}

void WholePageStarter::startLongScreenshot()
{
    if (!flow)
        return;
    if (flow->recorder()) {
        flow->showResult(QStringLiteral("A recording is running"),
                         QStringLiteral("Stop it before taking a screenshot."));
        return;
    }
    if (!flow->screenRecordingAllowed())
        return;
    Platform& platform = services.platform;
    if (!platform.permissions().isGranted(Permissions::Pane::accessibility)) {
        flow->showPermissionPanel(PermissionPanel::accessibilityForScrolling);
        return;
    }
    if (services.selector.isOpen() || stop)
        return;

    auto run = std::make_shared<Run>();
    run->source = frontmostOtherApp(platform.workspace());
    run->page = PageLink::Pending::start(run->source, services.browsers);
    run->started = platform.scheduler().currentDateTime();
    run->mouse = platform.screens().mouseLocation();
    flow->closeTransientPanels();

    stop = std::make_shared<ScrollingCapture::Stop>();
    run->stop = stop;
    flow->setWholePageRuns(true);
    current = run;
    run->controls = std::make_unique<PageControls>(
        PageControls{services.accessibility, services.eventPoster, platform.screens(),
                     schedulerPause(platform.scheduler(), [gone = gone] { return gone->load(); })});

    auto* shotModel = new LongShotModel;
    run->model = shotModel;
    const ColorScheme scheme = services.preferences.colorScheme();
    auto* view = new LongShotView(
        shotModel, [stop = run->stop] { stop->requested = true; }, platform.scheduler(), scheme);
    shotModel->setParent(view);
    // The view stands on the panel kit's card, so that it reads over any page.
    auto* panel = new FloatingPanel(platform.screens(), scheme, new PanelChrome(view));
    panel->setStaysInBackground(true);
    setWindowIdentifier(panel, notCapturedIdentifier());
    connect(this, &QObject::destroyed, panel, &QObject::deleteLater);
    run->panel = panel;

    // Esc in whichever application is in front stops the capture; the key still goes there.
    run->keyMonitor =
        platform.inputMonitor().addGlobalKeyDownMonitor([stop = run->stop](const InputMonitor::KeyDown& key) {
            if (key.keyCode == InputMonitor::escapeKeyCode)
                stop->requested = true;
        });

    if (run->source) {
        placePanel(run);
        findScrollAreaFirst(run);
    } else {
        pickScrollArea(run);
    }
}

void WholePageStarter::placePanel(const RunRef& run)
{
    if (!run->panel)
        return;
    run->panel->follow(run->model.data(), &LongShotModel::changed);
    run->panel->placeAtCorner(services.preferences.panelCorner(), false);
}

void WholePageStarter::findScrollAreaFirst(const RunRef& run)
{
    const QPointer<WholePageStarter> self(this);
    services.platform.scheduler().after(lookupDelay, this, [this, self, run] {
        const qint32 processID = run->source->processIdentifier;
        inBackground([self, run, processID, lookup = services.findPage] {
            std::optional<PageMover> found = lookup(processID, *run->controls);
            performOnMainRunLoop([self, run, found = std::move(found)] {
                if (self)
                    self->lookupDone(run, found);
            });
        });
    });
}

// One of three ends, never two: a capture stopped during the lookup is not started after.
void WholePageStarter::lookupDone(const RunRef& run, std::optional<PageMover> found)
{
    if (run->ended || !flow)
        return;
    if (run->stop->requested) {
        endWholePage(run, std::chrono::milliseconds(0));
        flow->routing().afterModel.reset();
    } else if (found) {
        runWholePage(run, std::move(*found));
    } else {
        movePointer(*run->controls, run->mouse);
        pickScrollArea(run);
    }
}

void WholePageStarter::pickScrollArea(const RunRef& run)
{
    if (run->panel)
        run->panel->hide();
    if (services.selector.isOpen()) {
        // Nothing can be chosen now; the capture ends rather than wait for ever.
        endWholePage(run, std::chrono::milliseconds(0));
        return;
    }
    SelectorOpening opening;
    opening.finish = [self = QPointer<WholePageStarter>(this), run](std::optional<QRectF> area,
                                                                    std::optional<ScreenInfo>) {
        if (self)
            self->scrollAreaChosen(run, area);
    };
    opening.dragPrompt = localizedText(QStringLiteral("Drag over the part that scrolls"));
    opening.overMenus = false;
    services.openSelector(std::move(opening));
}

void WholePageStarter::scrollAreaChosen(const RunRef& run, std::optional<QRectF> area)
{
    if (run->ended || !flow)
        return;
    if (!area) {
        endWholePage(run, std::chrono::milliseconds(0));
        flow->routing().afterModel.reset();
        return;
    }
    PageMover mover;
    mover.area = *area;
    mover.rest = area->center();
    runWholePage(run, std::move(mover));
}

void WholePageStarter::runWholePage(const RunRef& run, PageMover mover)
{
    Platform& platform = services.platform;
    run->frame = std::make_unique<RegionFrame>(platform.screens());
    run->frame->open(false, mover.area);
    placePanel(run);
    run->mover = std::make_shared<PageMover>(std::move(mover));

    // Named on this thread: the source's name is known by now and the namer runs on the
    // capture's thread.
    const std::optional<QString> sourceName = PageLink::sourceName(
        run->source ? std::optional(PageLink::Shown{run->source->processIdentifier, std::nullopt, false})
                    : std::nullopt,
        run->page, platform.workspace());
    const QDateTime started = run->started;
    const ScrollingCapture::ShooterMaker shooter = ScrollingCapture::desktopShooterMaker(services.capture);
    const QPointer<WholePageStarter> self(this);
    inBackground([self, run, sourceName, started, shooter, capture = services.capturePage,
                  &context = services.capture] {
        const QPointer<LongShotModel> model = run->model;
        const ScrollingCapture::Run request{
            *run->mover,
            *run->stop,
            [sourceName, started](std::optional<PieceNumber> piece) {
                return defaultFileName(sourceName, started, false,
                                       piece ? std::optional(FileCounter{piece->number, piece->count}) : std::nullopt);
            },
            [model, cut = run->cut](const ScrollingCapture::Stage& stage) {
                *cut = stage.kind == ScrollingCapture::Stage::Kind::cut;
                performOnMainRunLoop([model, stage] {
                    if (model)
                        model->setStage(stage);
                });
            },
            *run->controls,
            context,
            shooter};
        CaptureResult<std::optional<Payload>> result = capture(request);
        performOnMainRunLoop([self, run, result = std::move(result)] {
            if (self)
                self->captureDone(run, result);
        });
    });
}

void WholePageStarter::captureDone(const RunRef& run, const CaptureResult<std::optional<Payload>>& result)
{
    if (run->ended || !flow)
        return;
    if (const CaptureFailure* failure = failureOf(result)) {
        endWholePage(run, std::chrono::milliseconds(0));
        flow->showCaptureFailed(*failure);
        return;
    }
    const std::optional<Payload>& payload = std::get<std::optional<Payload>>(result);
    if (!payload) {
        // Stopped: no failure, nothing sent.
        endWholePage(run, std::chrono::milliseconds(0));
        flow->routing().afterModel.reset();
        return;
    }
    endWholePage(run, *run->cut ? cutPanelTime : std::chrono::milliseconds(0));
    flow->deliver(*payload, run->source);
}

void WholePageStarter::endWholePage(const RunRef& run, std::chrono::milliseconds delay)
{
    if (run->ended)
        return;
    run->ended = true;
    movePointer(*run->controls, run->mouse);
    if (run->frame) {
        run->frame->close();
        run->frame.reset();
    }
    if (run->keyMonitor)
        services.platform.inputMonitor().removeMonitor(*std::exchange(run->keyMonitor, std::nullopt));
    if (current == run) {
        current.reset();
        stop.reset();
        if (flow)
            flow->setWholePageRuns(false);
    }
    if (QPointer<FloatingPanel> panel = run->panel) {
        const auto close = [panel] {
            if (!panel)
                return;
            panel->hide();
            panel->deleteLater();
        };
        // Without a delay the panel goes at once: the starter may be ending with the
        // application, when nothing is left to schedule with.
        if (delay == std::chrono::milliseconds(0))
            close();
        else
            services.platform.scheduler().after(delay, panel, close);
    }
}

} // namespace quorvel
