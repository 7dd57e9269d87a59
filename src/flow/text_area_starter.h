#pragma once

#include "capture/capture_error.h"
#include "capture/text/text_recognition.h"
#include "model/payloads/payload.h"
#include "platform/screens.h"
#include "platform/workspace.h"

#include <QObject>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace quorvel {

class AreaTextReadAhead;
struct CaptureContext;
class Flow;
class KeptEngines;
class LineReadings;
class Platform;
class RegionSelector;
class ScreenFreeze;
struct SelectorOpening;
struct Starters;

// What the starter works with; all of it outlives the starter.
struct TextAreaServices {
    Flow& flow;
    Platform& platform;
    RegionSelector& selector;
    ScreenFreeze& freeze;
    const CaptureContext& capture;
    // Prepares and opens the shared selector the way every selector starter does.
    std::function<void(SelectorOpening)> openSelector;
};

// Sends the text in an area or a window the user chooses in the selector: takes a picture
// of it in the background, reads its words and routes them as text. The picture itself is
// neither named, covered nor sent. Main thread.
class TextAreaStarter final : public QObject {
    Q_OBJECT
public:
    // A picture to read, taken off the main thread.
    using Capture = std::function<CaptureResult<Payload>()>;
    // What reading a capture came to: its text trimmed at both ends, why the capture or the
    // reading failed, or nothing when the capture was no picture.
    using CapturedText = std::variant<std::monostate, QString, CaptureFailure, TextReadingFailure>;

    explicit TextAreaStarter(TextAreaServices services, QObject* parent = nullptr);
    ~TextAreaStarter() override;

    // Makes it the flow's starter of the text-from-an-area action.
    void connectTo(Starters& starters);

    void startTextFromArea();

    // Runs the capture and reads the text of its picture, going on from the lines in
    // `readings`. Blocks; never on the main thread.
    static CapturedText readCapturedText(const Capture& capture, TextRecognizer& recognizer, LineReadings& readings);

private:
    using Source = std::optional<RunningApplication>;

    void textAreaChosen(const Source& source, std::optional<QRectF> area, std::optional<ScreenInfo> screen);
    void textWindowChosen(const Source& source, quint32 windowNumber);
    // What the user released the selection with: Control copies only, and the send mode may
    // be flipped for this capture.
    void takeReleaseFlags();
    // Stops reading the selection ahead; what it read, for the reading to go on from.
    std::shared_ptr<LineReadings> stopReadingAhead();
    // Reads the capture's text, going on from `readings`; the engines stay loaded until then.
    void recognizeCapture(Capture capture, const Source& source, std::shared_ptr<LineReadings> readings);
    void recognized(const CapturedText& result, const Source& source);
    void handleRecognizedText(const QString& text, const Source& source);

    TextAreaServices services;
    QPointer<Flow> flow;
    // Reads the area while the user drags it; one per selection.
    std::unique_ptr<AreaTextReadAhead> readAhead;
    // From the opening of a selection to the end of its reading.
    std::shared_ptr<KeptEngines> keptEngines;
};

} // namespace quorvel
