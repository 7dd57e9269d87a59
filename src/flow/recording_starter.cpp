#include "flow/recording_starter.h"

#include "capture/main_thread.h"
#include "capture/selector/region_frame.h"
#include "capture/selector/region_selector.h"
#include "flow/flow.h"
#include "flow/screenshot_starter.h"
#include "flow/starters.h"
#include "flow/usual_target.h"
#include "model/file_names.h"
#include "model/history/handoffs_folder.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/window_marks.h"
#include "platform/audio_input.h"
#include "platform/background_queue.h"
#include "platform/main_queue.h"
#include "platform/permissions.h"
#include "platform/platform.h"
#include "review/recording/recording_model.h"
#include "review/recording/recording_view.h"

#include <QtConcurrent/QtConcurrentRun>

namespace quorvel {

namespace {

// How often the microphone's permission is read while the desktop asks for it, and how
// long an unanswered request waits before it counts as refused.
constexpr auto microphoneAnswerPoll = std::chrono::milliseconds(250);
constexpr auto microphoneAnswerTime = std::chrono::minutes(2);

// Room kept between the recording panel and the recorded area, beyond the frame's own.
constexpr qreal panelClearance = 8;

QRectF cornerFrame(QSizeF size, const QRectF& visible, PanelCorner corner)
{
    constexpr qreal margin = 16;
    const qreal left = visible.left() + margin;
    const qreal right = visible.right() - margin - size.width();
    const qreal bottom = visible.top() + margin; // y up: the visible frame's top() is its bottom edge
    const qreal top = visible.bottom() - margin - size.height();
    switch (corner) {
    case PanelCorner::bottomCenter:
        return {{visible.center().x() - size.width() / 2, bottom}, size};
    case PanelCorner::topRight:
        return {{right, top}, size};
    case PanelCorner::topLeft:
        return {{left, top}, size};
    case PanelCorner::bottomRight:
        return {{right, bottom}, size};
    case PanelCorner::bottomLeft:
        return {{left, bottom}, size};
    }
    return {{right, bottom}, size};
}

// A failure of the recorder, told as the capture failure it is.
void showRecordingFailed(Flow& flow, const RecordingFailure& failure)
{
    if (const auto* error = std::get_if<CaptureError>(&failure))
        flow.showCaptureFailed(*error);
    else
        flow.showCaptureFailed(std::get<ScreenRecordingError>(failure).description);
}

} // namespace

RecordingStarter::RecordingStarter(RecordingServices given, QObject* parent)
    : QObject(parent)
    , services(std::move(given))
    , flow(&services.flow)
{
    if (!services.runStart) {
        services.runStart = [this](RecordingServices::StartWork work, RecordingServices::StartDone done) {
            whenDone(QtConcurrent::run(&backgroundPool(), std::move(work)), this, std::move(done));
        };
    }
}

RecordingStarter::~RecordingStarter()
{
    closeSession();
}

void RecordingStarter::connectTo(Starters& starters)
{
    starters.startRecording = [self = QPointer<RecordingStarter>(this)] {
        if (self)
            self->startRecording();
    };
}

double RecordingStarter::timeLimit(int maxRecordingMinutes)
{
    return (maxRecordingMinutes < 2 ? 1 : maxRecordingMinutes) * 60.0;
}

QRectF RecordingStarter::panelFrame(QSizeF panel, const QRectF& visible, const QRectF& area, PanelCorner preferred)
{
    const QRectF kept = area.adjusted(-panelClearance, -panelClearance, panelClearance, panelClearance);
    const QList<PanelCorner> order{preferred,
                                   PanelCorner::bottomRight,
                                   PanelCorner::topRight,
                                   PanelCorner::bottomLeft,
                                   PanelCorner::topLeft,
                                   PanelCorner::bottomCenter};
    for (const PanelCorner corner : order) {
        const QRectF frame = cornerFrame(panel, visible, corner);
        if (!frame.intersects(kept))
            return frame;
    }
    return cornerFrame(panel, visible, preferred);
}

RecordingModel* RecordingStarter::sessionModel() const
{
    return model;
}

void RecordingStarter::startRecording()
{
    if (!flow)
        return;
    if (const auto& recorder = flow->recorder()) {
        recorder->stop(false); // the same action starts and stops a recording
        return;
    }
    if (flow->listeningKind()) {
        flow->showResult(QStringLiteral("Listening"), QStringLiteral("Finish dictating before you start a recording."));
        return;
    }
    if (!flow->screenRecordingAllowed())
        return;
    if (services.selector.isOpen())
        return;

    Platform& platform = services.platform;
    recordingSource = frontmostOtherApp(platform.workspace());
    pendingPage = PageLink::Pending::start(recordingSource, services.browsers);
    recordingAfter = std::exchange(flow->routing().afterModel, nullptr);
    flow->closeTransientPanels();

    SelectorOpening opening;
    opening.finish = [self = QPointer<RecordingStarter>(this)](std::optional<QRectF> area,
                                                               std::optional<ScreenInfo> screen) {
        if (self)
            self->recordingAreaChosen(area, screen);
    };
    opening.soundPicker = true;
    opening.overMenus = false;
    services.openSelector(std::move(opening));
}

void RecordingStarter::recordingAreaChosen(std::optional<QRectF> area, std::optional<ScreenInfo> screen)
{
    if (!flow)
        return;
    if (!area || !screen) {
        recordingAfter.reset();
        return;
    }
    recordingRect = *area;
    const Platform& platform = services.platform;
    std::optional<PageLink::Shown> window =
        PageLink::Shown::underPoint(area->center(), platform.screens(), platform.windowList(), platform.workspace());
    if (!window && recordingSource)
        window = PageLink::Shown{recordingSource->processIdentifier, std::nullopt, false};
    recordingNaming = Naming{window, pendingPage, platform.scheduler().currentDateTime()};
    checkMicrophone(*screen, *area);
}

void RecordingStarter::checkMicrophone(const ScreenInfo& screen, const QRectF& area)
{
    if (services.preferences.recordingSound() != RecordingSound::microphone)
        return startRecorder(screen, area);
    Permissions& permissions = services.platform.permissions();
    const bool device = services.platform.audioInput().hasMicrophone();
    switch (permissions.status(Permissions::Pane::microphone)) {
    case Permissions::Status::denied:
        return microphoneRefused(false);
    case Permissions::Status::notDetermined:
        if (!device)
            return microphoneRefused(true);
        permissions.request(Permissions::Pane::microphone);
        return awaitMicrophoneAnswer(screen, area, microphoneAnswerTime / microphoneAnswerPoll);
    case Permissions::Status::granted:
        return device ? startRecorder(screen, area) : microphoneRefused(true);
    }
}

// The desktop asks the user; the answer shows in the permission's status once given.
void RecordingStarter::awaitMicrophoneAnswer(const ScreenInfo& screen, const QRectF& area, int pollsLeft)
{
    const QPointer<RecordingStarter> self(this);
    services.platform.scheduler().after(microphoneAnswerPoll, this, [this, screen, area, pollsLeft] {
        switch (services.platform.permissions().status(Permissions::Pane::microphone)) {
        case Permissions::Status::granted:
            return startRecorder(screen, area);
        case Permissions::Status::denied:
            return microphoneRefused(false);
        case Permissions::Status::notDetermined:
            if (pollsLeft <= 1)
                return microphoneRefused(false);
            return awaitMicrophoneAnswer(screen, area, pollsLeft - 1);
        }
    });
}

void RecordingStarter::microphoneRefused(bool noMicrophone)
{
    recordingAfter.reset();
    recordingSource.reset();
    if (!flow)
        return;
    flow->captureCameToNothing();
    flow->showPermissionPanel(noMicrophone ? PermissionPanel::noMicrophone : PermissionPanel::microphoneNotAllowed);
}

void RecordingStarter::startRecorder(const ScreenInfo& screen, const QRectF& area)
{
    if (!flow)
        return;
    Platform& platform = services.platform;
    const RecordingSound sound = services.preferences.recordingSound();
    const std::optional<QString> microphone =
        sound == RecordingSound::microphone ? platform.audioInput().microphoneName() : std::nullopt;
    auto recorder = std::make_shared<AreaRecorder>(services.screenRecorder, platform.screens(), services.preferences,
                                                   platform.scheduler());
    flow->setRecorder(recorder);
    recorder->beginStart();

    const QPointer<RecordingStarter> self(this);
    AreaRecorder::EndHandler onEnd = [self](const AreaRecorder::Ending& ending) {
        if (self)
            self->finishRecording(ending);
    };
    // The default input of the sound server is the microphone recorded.
    RecordingServices::StartWork work = [recorder, screen, area, sound, onEnd = std::move(onEnd)]() mutable {
        return recorder->start(screen, area, sound, std::nullopt, std::move(onEnd));
    };
    services.runStart(std::move(work),
                      [self, recorder, sound, microphone, area](std::optional<RecordingFailure> failure) {
                          if (self) {
                              self->recorderStarted(recorder, failure, sound, microphone, area);
                              return;
                          }
                          // Nobody is left to show or send it: a recording that started anyway is thrown away.
                          recorder->startReturned(!failure);
                          recorder->stop(true);
                      });
}

void RecordingStarter::recorderStarted(const std::shared_ptr<AreaRecorder>& recorder,
                                       const std::optional<RecordingFailure>& failure, RecordingSound sound,
                                       const std::optional<QString>& microphone, const QRectF& area)
{
    if (failure) {
        recorder->startReturned(false);
        recordingAfter.reset();
        recordingSource.reset();
        recordingRect.reset();
        recordingNaming.reset();
        if (flow) {
            flow->setRecorder(nullptr);
            showRecordingFailed(*flow, *failure);
        }
        return;
    }
    // A stop asked for while starting is made here; its ending closes what opens now.
    recorder->startReturned(true);
    if (!flow || flow->recorder() != recorder || recorder->stopping())
        return;
    showRecordingSession(sound, microphone, area);
    if (recordingSource && !recordingSource->isTerminated)
        services.platform.workspace().activate(*recordingSource);
}

void RecordingStarter::showRecordingSession(RecordingSound sound, const std::optional<QString>& microphone,
                                            const QRectF& area)
{
    Platform& platform = services.platform;
    const QString shortcut = services.recordShortcut ? services.recordShortcut() : QString();
    const QString stopHint =
        shortcut.isEmpty() ? QString() : localizedFormat(QStringLiteral("Or press %@"), {shortcut});

    auto* sessionModel = new RecordingModel(sound, microphone);
    const QPointer<RecordingStarter> self(this);
    RecordingView::Fields fields{sessionModel, stopHint,
                                 [self] {
                                     if (self)
                                         self->stopRecording(false);
                                 },
                                 [self] {
                                     if (self)
                                         self->stopRecording(true);
                                 },
                                 false};
    auto* view = new RecordingView(std::move(fields), platform.scheduler());
    sessionModel->setParent(view);
    model = sessionModel;
    // The panel keeps its light colours whatever the theme.
    auto* panel = new FloatingPanel(platform.screens(), ColorScheme::light, view);
    panel->setStaysInBackground(true);
    setWindowIdentifier(panel, notCapturedIdentifier());
    panel->follow(sessionModel, &RecordingModel::changed);
    flow->panels().session.show(panel);
    placeSessionPanel(area);

    regionFrame = std::make_unique<RegionFrame>(platform.screens());
    regionFrame->open(false, area);

    const double limit = timeLimit(services.preferences.maxRecordingMinutes());
    limitReached = false;
    recordTimer.start(platform.scheduler(), clockTick, [this, limit] { updateRecordingClock(limit); });
}

// The panel goes where it stays out of the movie: X11 cannot leave a window out of it.
void RecordingStarter::placeSessionPanel(const QRectF& area)
{
    FloatingPanel* panel = flow->panels().session.panel();
    const PanelCorner corner = services.preferences.panelCorner();
    panel->placeAtCorner(corner, false);
    const QRectF kept = area.adjusted(-panelClearance, -panelClearance, panelClearance, panelClearance);
    if (!panel->frame().intersects(kept))
        return;
    for (const ScreenInfo& screen : services.platform.screens().screens()) {
        if (screen.frame.contains(area.center())) {
            panel->setFrame(panelFrame(panel->frame().size(), screen.visibleFrame, area, corner));
            return;
        }
    }
}

void RecordingStarter::updateRecordingClock(double limit)
{
    recordTimer.start(services.platform.scheduler(), clockTick, [this, limit] { updateRecordingClock(limit); });
    const std::shared_ptr<AreaRecorder> recorder = flow ? flow->recorder() : nullptr;
    if (!recorder)
        return;
    const std::optional<AreaRecorder::Output> output = recorder->output();
    if (model) {
        model->setSeconds(output ? output->seconds : 0);
        model->setBytes(output ? output->bytes : 0);
    }
    if (output && output->seconds >= limit && !limitReached) {
        limitReached = true;
        recorder->stop(false);
    }
}

void RecordingStarter::stopRecording(bool discard)
{
    if (flow && flow->recorder())
        flow->recorder()->stop(discard);
}

void RecordingStarter::closeSession()
{
    recordTimer.cancel();
    if (regionFrame) {
        regionFrame->close();
        regionFrame.reset();
    }
    if (flow)
        flow->panels().session.close();
    model.clear();
}

void RecordingStarter::finishRecording(const AreaRecorder::Ending& ending)
{
    if (!flow)
        return;
    closeSession();
    flow->setRecorder(nullptr);

    const Source source = std::exchange(recordingSource, std::nullopt);
    std::shared_ptr<PaletteModel> after = std::exchange(recordingAfter, nullptr);
    const std::optional<QRectF> area = std::exchange(recordingRect, std::nullopt);
    const std::optional<Naming> naming = std::exchange(recordingNaming, std::nullopt);
    pendingPage.reset();
    const bool unasked = std::exchange(limitReached, false);

    if (const auto* finished = std::get_if<AreaRecorder::Finished>(&ending)) {
        const QUrl url = nameRecording(finished->file, naming);
        setPrivateAttributes(url, 0600);
        flow->routing().afterModel = std::move(after);
        if (flow->routing().afterModel && area)
            flow->routing().afterRect = *area;
        return deliverVideo(url, source, unasked);
    }
    if (const auto* failed = std::get_if<AreaRecorder::Failed>(&ending)) {
        if (!failed->file)
            return showRecordingFailed(*flow, failed->error);
        const QUrl url = nameRecording(*failed->file, naming);
        setPrivateAttributes(url, 0600);
        ResultView::Fields fields;
        fields.title = QStringLiteral("The recording stopped early");
        fields.message =
            localizedFormat(QStringLiteral("%@ What was recorded so far is kept."), {message(failed->error)});
        fields.isProblem = true;
        const QPointer<RecordingStarter> self(this);
        fields.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Use it"), [self, url, after, area, source] {
                                           if (self)
                                               self->useEarlyRecording(url, after, area, source);
                                       }}};
        flow->presentResult(std::move(fields));
        return;
    }
    // Discarded: the recorder has thrown the movie away; nothing is shown.
    flow->captureCameToNothing();
}

void RecordingStarter::useEarlyRecording(const QUrl& url, std::shared_ptr<PaletteModel> after,
                                         std::optional<QRectF> area, const Source& source)
{
    if (!flow)
        return;
    flow->closeResult();
    flow->routing().afterModel = std::move(after);
    if (flow->routing().afterModel && area)
        flow->routing().afterRect = *area;
    deliverVideo(url, source, false);
}

QUrl RecordingStarter::nameRecording(const QUrl& url, const std::optional<Naming>& naming) const
{
    if (!naming)
        return url;
    const std::optional<QString> source =
        PageLink::sourceName(naming->window, naming->page, services.platform.workspace());
    return HandoffsFolder::rename(url, defaultFileName(source, naming->started, true));
}

// The mark that the movie came unasked belongs to this delivery alone: the steps it opens
// read it while it runs, and no later send sees it.
void RecordingStarter::deliverVideo(const QUrl& url, const Source& source, bool arrivesUnasked)
{
    flow->routing().arrivesUnasked = arrivesUnasked;
    flow->deliver(Payload::Video{url, true}, source);
    if (flow)
        flow->routing().arrivesUnasked = false;
}

} // namespace quorvel
