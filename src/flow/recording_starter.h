#pragma once

#include "capture/capture_error.h"
#include "capture/recording/area_recorder.h"
#include "model/payloads/page_link.h"
#include "model/settings/capture_choices.h"
#include "model/settings/look_choices.h"
#include "platform/scheduler.h"
#include "platform/screens.h"
#include "platform/workspace.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class Flow;
class PaletteModel;
class Platform;
class ScreenRecorder;
class Preferences;
class RecordingModel;
class RegionFrame;
class RegionSelector;
struct SelectorOpening;
struct Starters;

// What the recording starter works with; all of it outlives the starter.
struct RecordingServices {
    using StartWork = std::function<std::optional<RecordingFailure>()>;
    using StartDone = std::function<void(std::optional<RecordingFailure>)>;

    Flow& flow;
    Platform& platform;
    ScreenRecorder& screenRecorder; // the desktop's, or a test's
    Preferences& preferences;
    RegionSelector& selector;
    // Prepares and opens the shared selector the way every selector starter does.
    std::function<void(SelectorOpening)> openSelector;
    PageLink::BrowserPageReader browsers;
    // The record shortcut as the user reads it ("Ctrl+Shift+5"), empty when there is none.
    std::function<QString()> recordShortcut;
    // Runs the recorder's start off the main thread and hands its answer to `done` on the
    // main thread; unset, the thread pool runs it.
    std::function<void(StartWork work, StartDone done)> runStart;
};

// Records an area of the screen and sends the movie: the checks, the area chosen in the
// selector, the microphone, the recorder's start, the panel with its clock and the frame
// around the area while it records, the ways a recording ends, the movie's name and its
// delivery. The same action stops a running recording. Main thread.
class RecordingStarter final : public QObject {
    Q_OBJECT
public:
    // The clock's tick, and the longest recording when the setting asks for less than it.
    static constexpr auto clockTick = std::chrono::milliseconds(500);

    explicit RecordingStarter(RecordingServices services, QObject* parent = nullptr);
    ~RecordingStarter() override;

    // Makes it the flow's starter of recordings.
    void connectTo(Starters& starters);

    void startRecording();
    // The panel's "Stop & send" (false) and "Discard" (true).
    void stopRecording(bool discard);

    // The recording's time limit in seconds for the setting's whole minutes: below 2
    // counts as 1 minute.
    static double timeLimit(int maxRecordingMinutes);
    // Where the recording panel goes: the first corner, the preferred one first, where it
    // keeps clear of the recorded area; the preferred one when none does. Points, y up.
    static QRectF panelFrame(QSizeF panel, const QRectF& visible, const QRectF& area, PanelCorner preferred);

    // While recording: the panel's model.
    RecordingModel* sessionModel() const;

private:
    struct Naming {
        std::optional<PageLink::Shown> window;
        std::shared_ptr<PageLink::Pending> page;
        QDateTime started;
    };
    using Source = std::optional<RunningApplication>;

    void recordingAreaChosen(std::optional<QRectF> area, std::optional<ScreenInfo> screen);
    void checkMicrophone(const ScreenInfo& screen, const QRectF& area);
    void awaitMicrophoneAnswer(const ScreenInfo& screen, const QRectF& area, int pollsLeft);
    void microphoneRefused(bool noMicrophone);
    void startRecorder(const ScreenInfo& screen, const QRectF& area);
    void recorderStarted(const std::shared_ptr<AreaRecorder>& recorder, const std::optional<RecordingFailure>& failure,
                         RecordingSound sound, const std::optional<QString>& microphone, const QRectF& area);
    void showRecordingSession(RecordingSound sound, const std::optional<QString>& microphone, const QRectF& area);
    void placeSessionPanel(const QRectF& area);
    void updateRecordingClock(double limit);
    void finishRecording(const AreaRecorder::Ending& ending);
    void closeSession();
    QUrl nameRecording(const QUrl& url, const std::optional<Naming>& naming) const;
    void useEarlyRecording(const QUrl& url, std::shared_ptr<PaletteModel> after, std::optional<QRectF> area,
                           const Source& source);
    void deliverVideo(const QUrl& url, const Source& source, bool arrivesUnasked);

    RecordingServices services;
    QPointer<Flow> flow;

    Source recordingSource;
    std::shared_ptr<PageLink::Pending> pendingPage;
    std::shared_ptr<PaletteModel> recordingAfter;
    std::optional<QRectF> recordingRect;
    std::optional<Naming> recordingNaming;
    std::unique_ptr<RegionFrame> regionFrame;
    QPointer<RecordingModel> model;
    ScopedTimer recordTimer;
    bool limitReached = false;
};

} // namespace quorvel
