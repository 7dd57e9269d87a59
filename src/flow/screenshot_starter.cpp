#include "flow/screenshot_starter.h"

#include "capture/area_image.h"
#include "capture/capture_context.h"
#include "capture/capture_geometry.h"
#include "capture/main_thread.h"
#include "capture/screen_freeze.h"
#include "capture/selector/region_selector.h"
#include "capture/shareable_content.h"
#include "capture/text/area_read_ahead.h"
#include "capture/text/text_recognition.h"
#include "capture/window_screenshot.h"
#include "flow/capture_covering.h"
#include "flow/flow.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "model/file_names.h"
#include "model/settings/preferences.h"
#include "model/timing_trace.h"
#include "platform/background_queue.h"
#include "platform/platform.h"

#include <QDateTime>
#include <QtConcurrent/QtConcurrentRun>

namespace quorvel {

ScreenshotStarter::ScreenshotStarter(ScreenshotServices services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , flow(&this->services.flow)
{
}

ScreenshotStarter::~ScreenshotStarter() = default;

void ScreenshotStarter::connectTo(Starters& starters)
{
    starters.startScreenshot = [self = QPointer<ScreenshotStarter>(this)](bool window, bool markup) {
        if (self)
            self->start(window, markup);
    };
}

void ScreenshotStarter::start(bool window, bool markup)
{
    Flow& coordinator = services.flow;
    if (coordinator.recorder()) {
        coordinator.showResult(QStringLiteral("A recording is running"),
                               QStringLiteral("Stop it before taking a screenshot."));
        return;
    }
    if (!coordinator.screenRecordingAllowed())
        return;
    if (services.selector.isOpen())
        return;
    services.timing.start(QStringLiteral("screenshot shortcut"));

    Shot shot;
    shot.markup = markup;
    shot.source = frontmostOtherApp(services.platform.workspace());
    shot.pending = PageLink::Pending::start(shot.source, services.browsers);
    coordinator.closeTransientPanels();

    QPointer<ScreenshotStarter> self(this);
    SelectorOpening opening;
    opening.finish = [self, shot](std::optional<QRectF> area, std::optional<ScreenInfo> screen) {
        if (self)
            self->captureChosenArea(shot, area, screen);
    };
    opening.onWindow = [self, shot](quint32 number, QRectF) {
        if (self)
            self->captureChosenWindow(shot, number);
    };
    opening.markupHint = !markup;
    opening.windowMode = window;
    readAheadForCovering(opening);
    openSelector(std::move(opening));
}

void ScreenshotStarter::readAheadForCovering(SelectorOpening& opening)
{
    readAhead.reset();
    keptEngines.reset();
    if (!services.redactor.coversScreenshots())
        return;
    TextRecognizer& recognizer = services.platform.textRecognizer();
    keptEngines = std::make_shared<KeptEngines>(recognizer);
    const std::optional<qreal> longestSide = services.preferences.imageQuality() == ImageQuality::balanced
        ? std::optional(balancedLongestSide)
        : std::nullopt;
    // Cut as the capture at the release cuts the area, so that its lines have the same pixels.
    readAhead = std::make_unique<AreaTextReadAhead>(
        recognizer,
        [&freeze = services.freeze, longestSide](const QRectF& area, const ScreenInfo& screen) {
            return freeze.croppedImage(screen, longestSide, area);
        },
        services.redactor.aheadReading());
    opening.followSelection = [self = QPointer<ScreenshotStarter>(this)](QRectF area, const ScreenInfo& screen) {
        if (self && self->readAhead)
            self->readAhead->follow(area, screen);
    };
}

ScreenshotStarter::Shot ScreenshotStarter::released(const Shot& shot)
{
    if (readAhead)
        readAhead->stop();
    Shot taken = shot;
    taken.engines = std::exchange(keptEngines, nullptr);
    return taken;
}

bool ScreenshotStarter::menuOpen() const
{
    const qint32 ownPid = services.platform.workspace().currentApplication().processIdentifier;
    const QList<WindowInfo> windows =
        services.platform.windowList().windows({.onScreenOnly = true, .excludeDesktopElements = true});
    return std::any_of(windows.begin(), windows.end(),
                       [ownPid](const WindowInfo& window) { return isOpenMenuWindow(window, ownPid); });
}

void ScreenshotStarter::openSelector(SelectorOpening opening)
{
    RegionSelector& selector = services.selector;
    selector.prepare();
    // Every capture that starts with a selection ends here when the user lets it go: what
    // the run owed (a preview a link asked for) goes with it, for whichever starter opened it.
    selector.finish = [flow = flow, finish = std::move(opening.finish)](std::optional<QRectF> area,
                                                                        std::optional<ScreenInfo> screen) {
        if (flow && (!area || !screen))
            flow->captureCameToNothing();
        if (finish)
            finish(area, screen);
    };
    selector.dragPrompt = opening.dragPrompt;
    selector.soundPicker = opening.soundPicker;
    selector.destination.reset();

    if (services.targetLabel) {
        const SendChoice choice = services.flow.routing().sendChoice;
        const auto front = services.platform.workspace().frontmostApplication();
        selector.postDestination([label = services.targetLabel, choice, front] { return label(choice, front); });
    }

    services.freeze.discard();
    services.capture.shareableContent.prefetch();
    selector.freezeAhead();

    selector.markupHint = opening.markupHint;
    selector.onWindow = std::move(opening.onWindow);
    selector.followSelection = std::move(opening.followSelection);
    selector.overOwnMenu = false;
    const bool window = opening.windowMode;

    if (!opening.overMenus) {
        selector.open(window);
        return;
    }
    if (services.ownMenuOpen && services.ownMenuOpen() && selector.startTap()) {
        selector.overOwnMenu = true;
        selector.open(window);
        if (!selector.freezesBackdrop())
            services.freeze.freezeScreens();
        return;
    }
    if (menuOpen() && selector.startTap()) {
        selector.open(window);
        return;
    }
    const Platform& platform = services.platform;
    if (const auto launcher =
            focusedAppWithWindow(platform.accessibility(), platform.workspace(), platform.windowList());
        launcher && selector.startTap()) {
        selector.launcher = launcher;
        selector.open(window);
        return;
    }
    if (menuOpen()) {
        if (!selector.freezesBackdrop())
            services.freeze.freezeScreens();
        selector.openWhenFrozen(window);
        return;
    }
    selector.open(window);
}

ReleaseFlags ScreenshotStarter::takeReleaseFlags() const
{
    const RegionSelector& selector = services.selector;
    return {selector.releasedWithShift, selector.releasedWithControl, selector.flipsSend};
}

QString ScreenshotStarter::pictureName(const std::optional<QString>& sourceName, const QDateTime& date)
{
    QStringList words{QStringLiteral("Quorvel")};
    if (sourceName) {
        const QString safe = safeNamePart(*sourceName);
        if (!safe.isEmpty())
            words << safe;
    }
    words << fileNameDate(date);
    return words.join(QLatin1Char(' '));
}

void ScreenshotStarter::nameImage(Payload& payload, const QString& name)
{
    if (const auto* image = std::get_if<Payload::Image>(&payload.value())) {
        Payload::Image named = *image;
        named.name = name;
        payload = named;
    }
}

void ScreenshotStarter::captureChosenArea(const Shot& chosen, std::optional<QRectF> area,
                                          std::optional<ScreenInfo> screen)
{
    const Shot shot = released(chosen);
    if (!flow)
        return;
    if (!area || !screen) {
        flow->routing().afterModel.reset();
        return;
    }
    const ReleaseFlags flags = takeReleaseFlags();
    services.timing.markSelectionDone();
    SendRouting& routing = flow->routing();
    routing.afterRect = *area;
    routing.flight = SendRouting::Flight{*area, services.platform.scheduler().now()};

    const Platform& platform = services.platform;
    auto shown =
        PageLink::Shown::underPoint(area->center(), platform.screens(), platform.windowList(), platform.workspace());
    if (!shown && shot.source)
        shown = PageLink::Shown{shot.source->processIdentifier, std::nullopt, false};
    const QString name = pictureName(PageLink::sourceName(shown, shot.pending, platform.workspace()),
                                     platform.scheduler().currentDateTime());

    const ImageQuality quality = services.preferences.imageQuality();
    const CaptureContext& context = services.capture;
    ScreenFreeze& freeze = services.freeze;
    whenDone(QtConcurrent::run(&backgroundPool(),
                               [area = *area, screen = *screen, quality, &context, &freeze] {
                                   return captureAreaImage(area, screen, quality, context, freeze);
                               }),
             this, [this, shot, flags, name](CaptureResult<Payload> result) {
                 captured(shot, flags, name, std::move(result));
             });
}

void ScreenshotStarter::captureChosenWindow(const Shot& chosen, quint32 number)
{
    const Shot shot = released(chosen);
    if (!flow)
        return;
    const ReleaseFlags flags = takeReleaseFlags();
    const Platform& platform = services.platform;
    const auto shown = PageLink::Shown::forWindow(number, platform.windowList());
    const QString name = pictureName(PageLink::sourceName(shown, shot.pending, platform.workspace()),
                                     platform.scheduler().currentDateTime());

    const ImageQuality quality = services.preferences.imageQuality();
    const CaptureContext& context = services.capture;
    whenDone(QtConcurrent::run(&backgroundPool(),
                               [number, quality, &context] { return findShareableWindow(number, quality, context); }),
             this, [this, shot, flags, name](CaptureResult<Payload> result) {
                 captured(shot, flags, name, std::move(result));
             });
}

void ScreenshotStarter::captured(const Shot& shot, ReleaseFlags flags, const QString& name,
                                 CaptureResult<Payload> result)
{
    if (!flow)
        return;
    if (const CaptureFailure* failure = failureOf(result))
        return flow->showCaptureFailed(*failure);
    Payload payload = std::get<Payload>(std::move(result));
    nameImage(payload, name);
    if (const auto* image = std::get_if<Payload::Image>(&payload.value()))
        services.timing.markCaptured(image->png.size());
    cover(shot, flags, std::move(payload));
}

void ScreenshotStarter::cover(const Shot& shot, ReleaseFlags flags, Payload payload)
{
    coverCapture({services.redactor, services.platform, services.preferences}, this, flow, payload,
                 [this, shot, flags](const Payload& covered) { handleScreenshot(shot, flags, covered); });
}

void ScreenshotStarter::handleScreenshot(const Shot& shot, ReleaseFlags flags, const Payload& payload)
{
    Flow& coordinator = *flow;
    if (flags.control) {
        coordinator.sendToClipboard();
        coordinator.routing().afterModel.reset();
    }
    coordinator.routing().sendFlipped = flags.flipsSend;
    if (shot.markup || flags.shift) {
        const auto& showMarkup = coordinator.routeSteps().showMarkup;
        if (!showMarkup) {
            qWarning("No step is connected for showMarkup; the capture is dropped");
            return;
        }
        QPointer<Flow> weak(&coordinator);
        // Cancelling drops the capture with what waited for it, as the send's own markup
        // step does.
        auto drop = [weak, payload] {
            if (!weak)
                return;
            weak->captureCameToNothing();
            weak->dropMarkupStep(payload);
        };
        showMarkup(payload, shot.source, std::move(drop), [weak, source = shot.source](const Payload& markedUp) {
            if (weak)
                weak->deliver(markedUp, source);
        });
        return;
    }
    coordinator.deliver(payload, shot.source);
}

} // namespace quorvel
