#pragma once

#include "capture/capture_error.h"
#include "model/payloads/payload.h"
#include "platform/screens.h"
#include "platform/workspace.h"

#include <QObject>
#include <QPointer>

#include <optional>

namespace quorvel {

struct CaptureContext;
class Flow;
class Platform;
class Preferences;
class Redactor;
class ScreenFreeze;
struct Starters;

// What the starter works with; all of it outlives the starter.
struct FullScreenServices {
    Flow& flow;
    Platform& platform;
    Preferences& preferences;
    const CaptureContext& capture;
    ScreenFreeze& freeze;
    Redactor& redactor;
};

// Sends a picture of the whole screen under the pointer, with no selection: takes it in the
// background, names it, covers private details and routes it. Holds no state, so a second
// press while the first picture is taken takes a second one. Main thread.
class FullScreenStarter final : public QObject {
    Q_OBJECT
public:
    explicit FullScreenStarter(FullScreenServices services, QObject* parent = nullptr);

    // Makes it the flow's starter of the full-screen action.
    void connectTo(Starters& starters);

    void captureFullScreen();

    // The first screen whose frame holds the pointer (left and bottom edges inside, right and
    // top edges outside, so that a pointer on the seam belongs to one screen); else the main
    // screen; none without any screen.
    static std::optional<ScreenInfo> screenUnderPointer(const QList<ScreenInfo>& screens, QPointF pointer);

private:
    void captured(const std::optional<RunningApplication>& source, const QString& name, CaptureResult<Payload> result);

    FullScreenServices services;
    QPointer<Flow> flow;
};

} // namespace quorvel
