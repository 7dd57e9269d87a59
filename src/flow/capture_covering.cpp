#include "flow/capture_covering.h"

#include "capture/main_thread.h"
#include "flow/flow.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/panel_chrome.h"
#include "panels/panel/window_marks.h"
#include "platform/platform.h"
#include "review/covering/covering_progress_model.h"
#include "review/covering/covering_view.h"

namespace quorvel {

void coverCapture(const CoveringServices& services, QObject* owner, QPointer<Flow> flow, const Payload& payload,
                  std::function<void(const Payload&)> next)
{
    QFuture<Redaction> covering = services.redactor.redact(payload);
    if (!covering.isFinished())
        new CoveringProgress(covering, services.platform, services.preferences, owner);
    whenDone(covering, owner, [flow, next = std::move(next)](Redaction redaction) {
        if (!flow)
            return;
        if (redaction.outcome == Redaction::Outcome::couldNotCheck)
            return flow->showCaptureFailed(redaction.failure->message);
        next(redaction.payload);
    });
}

CoveringProgress::CoveringProgress(const QFuture<Redaction>& covering, Platform& platform, Preferences& preferences,
                                   QObject* parent)
    : QObject(parent)
    , platform(platform)
    , preferences(preferences)
{
    connect(&watcher, &QFutureWatcherBase::finished, this, &CoveringProgress::ended);
    connect(&watcher, &QFutureWatcherBase::progressValueChanged, this, &CoveringProgress::progressChanged);
    connect(&watcher, &QFutureWatcherBase::progressRangeChanged, this, &CoveringProgress::progressChanged);
    watcher.setFuture(covering);
    showing.start(platform.scheduler(), moment, [this] { show(); });
}

CoveringProgress::~CoveringProgress()
{
    delete shown.data();
}

void CoveringProgress::show()
{
    if (watcher.isFinished())
        return;
    const ColorScheme scheme = preferences.colorScheme();
    auto* progress = new CoveringProgressModel;
    auto* view = new CoveringView(progress, platform.scheduler(), scheme);
    progress->setParent(view);
    auto* panel = new FloatingPanel(platform.screens(), scheme, new PanelChrome(view));
    panel->setStaysInBackground(true);
    setWindowIdentifier(panel, notCapturedIdentifier());
    model = progress;
    shown = panel;
    progressChanged();
    panel->follow(progress, &CoveringProgressModel::changed);
    panel->placeAtCorner(preferences.panelCorner(), false);
}

void CoveringProgress::progressChanged()
{
    if (model)
        model->setProgress(watcher.progressValue() - watcher.progressMinimum(),
                           watcher.progressMaximum() - watcher.progressMinimum());
}

void CoveringProgress::ended()
{
    showing.cancel();
    if (FloatingPanel* panel = shown.data()) {
        panel->hide(); // drops what the panel follows
        panel->deleteLater();
    }
    deleteLater();
}

} // namespace quorvel
