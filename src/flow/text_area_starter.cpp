#include "flow/text_area_starter.h"

#include "capture/area_image.h"
#include "capture/main_thread.h"
#include "capture/screen_freeze.h"
#include "capture/selector/region_selector.h"
#include "capture/text/area_read_ahead.h"
#include "capture/text/line_readings.h"
#include "capture/window_screenshot.h"
#include "flow/flow.h"
#include "flow/screenshot_starter.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "platform/background_queue.h"
#include "platform/platform.h"

#include <QtConcurrent/QtConcurrentRun>

namespace quorvel {

namespace {

// Text is read from the picture at its full size, whatever size pictures are sent at.
constexpr ImageQuality textQuality = ImageQuality::full;

} // namespace

TextAreaStarter::TextAreaStarter(TextAreaServices services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , flow(&this->services.flow)
{
}

TextAreaStarter::~TextAreaStarter() = default;

void TextAreaStarter::connectTo(Starters& starters)
{
    starters.startTextFromArea = [self = QPointer<TextAreaStarter>(this)] {
        if (self)
            self->startTextFromArea();
    };
}

void TextAreaStarter::startTextFromArea()
{
    if (!flow || !flow->screenRecordingAllowed())
        return;
    if (services.selector.isOpen())
        return;
    const Source source = frontmostOtherApp(services.platform.workspace());
    flow->closeTransientPanels();
    TextRecognizer& recognizer = services.platform.textRecognizer();
    keptEngines = std::make_shared<KeptEngines>(recognizer);
    (void)prepareTextReading(recognizer);
    // Cut as the capture at the release cuts the area, so that its lines have the same pixels.
    readAhead = std::make_unique<AreaTextReadAhead>(
        recognizer,
        [&freeze = services.freeze](const QRectF& area, const ScreenInfo& screen) {
            return freeze.croppedImage(screen, std::nullopt, area);
        },
        areaTextReading());

    QPointer<TextAreaStarter> self(this);
    SelectorOpening opening;
    opening.followSelection = [self](QRectF area, const ScreenInfo& screen) {
        if (self && self->readAhead)
            self->readAhead->follow(area, screen);
    };
    opening.finish = [self, source](std::optional<QRectF> area, std::optional<ScreenInfo> screen) {
        if (self)
            self->textAreaChosen(source, area, screen);
    };
    opening.onWindow = [self, source](quint32 number, QRectF) {
        if (self)
            self->textWindowChosen(source, number);
    };
    services.openSelector(std::move(opening));
}

void TextAreaStarter::textAreaChosen(const Source& source, std::optional<QRectF> area, std::optional<ScreenInfo> screen)
{
    std::shared_ptr<LineReadings> readings = stopReadingAhead();
    if (!flow)
        return;
    if (!area || !screen) {
        keptEngines.reset();
        flow->routing().afterModel.reset();
        return;
    }
    takeReleaseFlags();
    flow->routing().afterRect = *area;
    const CaptureContext& context = services.capture;
    ScreenFreeze& freeze = services.freeze;
    Capture capture = [area = *area, screen = *screen, &context, &freeze] {
        return captureAreaImage(area, screen, textQuality, context, freeze);
    };
    recognizeCapture(std::move(capture), source, std::move(readings));
}

void TextAreaStarter::textWindowChosen(const Source& source, quint32 windowNumber)
{
    (void)stopReadingAhead();
    if (!flow)
        return;
    takeReleaseFlags();
    const CaptureContext& context = services.capture;
    recognizeCapture([windowNumber, &context] { return findShareableWindow(windowNumber, textQuality, context); },
                     source, std::make_shared<LineReadings>());
}

std::shared_ptr<LineReadings> TextAreaStarter::stopReadingAhead()
{
    if (!readAhead)
        return std::make_shared<LineReadings>();
    readAhead->stop();
    return readAhead->readings();
}

void TextAreaStarter::takeReleaseFlags()
{
    const RegionSelector& selector = services.selector;
    if (selector.releasedWithControl) {
        flow->sendToClipboard();
        flow->routing().afterModel.reset();
    }
    flow->routing().sendFlipped = selector.flipsSend;
}

TextAreaStarter::CapturedText TextAreaStarter::readCapturedText(const Capture& capture, TextRecognizer& recognizer,
                                                                LineReadings& readings)
{
    CaptureResult<Payload> taken = capture();
    if (const CaptureFailure* failure = failureOf(taken))
        return *failure;
    const auto* image = std::get_if<Payload::Image>(&std::get<Payload>(taken).value());
    if (!image)
        return {};
    TextReading reading = readAreaText(recognizer, image->png, readings);
    if (auto* failure = std::get_if<TextReadingFailure>(&reading))
        return std::move(*failure);
    return std::get<QString>(reading).trimmed();
}

void TextAreaStarter::recognizeCapture(Capture capture, const Source& source, std::shared_ptr<LineReadings> readings)
{
    TextRecognizer& recognizer = services.platform.textRecognizer();
    whenDone(QtConcurrent::run(&backgroundPool(),
                               [capture = std::move(capture), &recognizer, readings = std::move(readings),
                                kept = std::exchange(keptEngines, nullptr)] {
                                   return readCapturedText(capture, recognizer, *readings);
                               }),
             this, [this, source](const CapturedText& result) { recognized(result, source); });
}

void TextAreaStarter::recognized(const CapturedText& result, const Source& source)
{
    if (!flow)
        return;
    if (const auto* text = std::get_if<QString>(&result))
        return handleRecognizedText(*text, source);
    if (const auto* failure = std::get_if<CaptureFailure>(&result))
        return flow->showCaptureFailed(*failure);
    if (const auto* failure = std::get_if<TextReadingFailure>(&result)) {
        if (failure->reason == TextReadingFailure::Reason::encodingFailed)
            return flow->showCaptureFailed(CaptureError::encodingFailed);
        return flow->showCaptureFailed(failure->message);
    }
}

void TextAreaStarter::handleRecognizedText(const QString& text, const Source& source)
{
    if (text.isEmpty()) {
        flow->captureCameToNothing();
        return flow->showResult(QStringLiteral("No text found"), QStringLiteral("There were no words in that area."));
    }
    flow->deliver(Payload::Text{text}, source);
}

} // namespace quorvel
