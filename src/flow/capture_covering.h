#pragma once

#include "capture/text/redactor.h"
#include "model/payloads/payload.h"
#include "platform/scheduler.h"

#include <QFuture>
#include <QFutureWatcher>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <functional>

namespace quorvel {

class CoveringProgressModel;
class FloatingPanel;
class Flow;
class Platform;
class Preferences;

// What covering a capture works with; all of it outlives the covering.
struct CoveringServices {
    Redactor& redactor;
    Platform& platform;
    Preferences& preferences;
};

// Covers the private details of a captured picture when the user asked for it, then hands
// the picture on to `next` on the main thread, showing the covering's progress while it
// takes a while. A picture that could not be checked is never sent as if it had been
// covered: the flow says why instead. Nothing happens when `owner` or the flow is gone by then.
void coverCapture(const CoveringServices& services, QObject* owner, QPointer<Flow> flow, const Payload& payload,
                  std::function<void(const Payload&)> next);

// The panel "Covering private details" with the lines read so far, shown once a covering
// has run for a moment, so that a slow one is never a silent wait; it closes when the
// covering ends, whatever its outcome. Goes away by itself then. Main thread.
class CoveringProgress final : public QObject {
    Q_OBJECT
public:
    // Shorter coverings come and go unseen.
    static constexpr std::chrono::milliseconds moment{300};

    CoveringProgress(const QFuture<Redaction>& covering, Platform& platform, Preferences& preferences, QObject* parent);
    ~CoveringProgress() override;

    // The panel while it is shown.
    FloatingPanel* panel() const { return shown; }

private:
    void show();
    void progressChanged();
    void ended();

    Platform& platform;
    Preferences& preferences;
    QFutureWatcher<Redaction> watcher;
    ScopedTimer showing;
    QPointer<CoveringProgressModel> model;
    QPointer<FloatingPanel> shown;
};

} // namespace quorvel
