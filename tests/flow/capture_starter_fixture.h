#pragma once

#include "capture/capture_context.h"
#include "capture/screen_freeze.h"
#include "capture/selector/region_selector.h"
#include "capture/shareable_content.h"
#include "capture/text/redactor.h"
#include "flow/screenshot_starter.h"
#include "flow_fixture.h"
#include "platform/background_queue.h"
#include "platform/sim/sim_permissions.h"

#include <QElapsedTimer>
#include <QThread>
#include <QThreadPool>

namespace quorvel::test {

// A flow whose capture starters work on the simulated desktop: one 1440×900 screen, the
// editor in front with one window, Claude as the usual agent. The screenshot starter is
// connected; a test connects the other starters it needs to `connected` and hands that to
// the flow again. What the flow hands on after the capture is written to `calls`.
class CaptureStarterTest : public FlowTest {
protected:
    static inline const QString claudeID = QStringLiteral("com.anthropic.claudefordesktop");

    CaptureStarterTest()
    {
        desktop.displays().setScreens({{QStringLiteral("Main"), QRectF(0, 0, 1440, 900), {}, 2.0}});
        desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::granted);
        desktop.apps().launch(claudeID, QStringLiteral("Claude"));
        editor = desktop.apps().launch(QStringLiteral("org.example.editor"), QStringLiteral("Editor"));
        editorWindow = desktop.windows().open(editor, QRectF(100, 100, 600, 400), QStringLiteral("notes.txt"));
        desktop.apps().bringToFront(editor.processIdentifier);
        desktop.defaults().set(QStringLiteral("lastAgentID"), claudeID);
        registry.refresh();
        preferences.setAfterPaste(AfterPaste::pasteAndSend);
        preferences.setAskInOtherAgent(false);

        starter.connectTo(connected);
        flow.setStarters(connected);

        RouteSteps& steps = flow.routeSteps();
        steps.handOff = [this](const Payload& payload, const std::optional<AgentTarget>& target, const auto&,
                               bool send) {
            delivered = payload;
            calls << QStringLiteral("handOff(%1, send %2)")
                         .arg(target ? target->name : QString(), send ? QStringLiteral("on") : QStringLiteral("off"));
        };
        steps.showPreview = [this](const Payload& payload, const PreviewOpening& opening, const auto&) {
            delivered = payload;
            calls << QStringLiteral("showPreview(%1)").arg(opening.target ? opening.target->name : QString());
        };
        steps.showMarkup = [this](const Payload& payload, const auto&, auto, auto) {
            delivered = payload;
            calls << QStringLiteral("showMarkup");
        };
        steps.showHandoffOutcome = [this](const HandoffReport& report) {
            delivered = report.payload;
            calls << (std::holds_alternative<DeliveryOutcome::Copied>(report.outcome.value) ? QStringLiteral("copied")
                                                                                            : QStringLiteral("failed"));
        };
    }

    // The content prefetched for a selection may still be on its way.
    ~CaptureStarterTest() override { backgroundPool().waitForDone(); }

    void runAction(AppAction action, std::shared_ptr<PaletteModel> after = nullptr)
    {
        RunRequest request;
        request.action = action;
        request.source = QStringLiteral("shortcut");
        request.after = std::move(after);
        flow.run(request);
    }

    // Drags out an area (y up) and lets go with `flags` held.
    void dragArea(QRectF area, quint64 flags = 0)
    {
        held = flags;
        selector.beginDrag(area.topLeft());
        selector.continueDrag(area.bottomRight());
        selector.endDrag();
        held = 0;
    }

    // Runs the main loop until something was handed on or a result panel shows; false
    // after 5 seconds.
    bool waitForCall()
    {
        return waitUntil([this] { return !calls.isEmpty() || resultView(); });
    }

    // Runs the main loop, where the captures come back, until `done` holds; false after 5
    // seconds.
    bool waitUntil(const std::function<bool()>& done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done()) {
            if (clock.elapsed() > 5000)
                return false;
            settle();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::yieldCurrentThread();
        }
        return true;
    }

    quint64 held = 0;
    bool ownMenu = false;
    bool hidePrivateDetails = false;
    RunningApplication editor;
    WindowInfo editorWindow;
    ShareableContentCache cache{desktop.screenCapture(), desktop.scheduler()};
    CaptureContext context{desktop.screenCapture(), cache,
                           desktop.screens(),       desktop.scheduler(),
                           [] { return false; },    [] { return QSet<quint32>{}; }};
    ScreenFreeze freeze{context};
    RegionSelector selector{SelectorServices{context, freeze, desktop.workspace(), desktop.windowList(), preferences,
                                             desktop.inputGrab(), [this] { return held; }, [] { return false; },
                                             [] { return QSet<quint32>{}; }, [] {}}};
    Redactor redactor{desktop.textRecognizer(), desktop.scheduler(), [this] { return hidePrivateDetails; }};
    ScreenshotStarter starter{ScreenshotServices{flow,
                                                 desktop,
                                                 preferences,
                                                 selector,
                                                 freeze,
                                                 context,
                                                 redactor,
                                                 timing,
                                                 PageLink::BrowserPageReader{},
                                                 [this] { return ownMenu; },
                                                 {}}};
    Starters connected;
    QStringList calls;
    std::optional<Payload> delivered;
};

} // namespace quorvel::test
