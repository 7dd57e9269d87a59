#pragma once

#include "capture/concealed_texts.h"
#include "delivery/handoff.h"
#include "flow/flow.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/history/history.h"
#include "model/settings/preferences.h"
#include "panels/panel/tip_center.h"
#include "platform/test_run.h"
#include "review/result_view.h"
#include "services/usage_notes.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QEvent>
#include <QTemporaryDir>

#include <cstddef>
#include <memory>

namespace quorvel::test {

// A flow on the simulated desktop whose usage notes are recorded, with every starter
// connected to a log of what was started.
class FlowTest : public SimDesktopTest {
protected:
    FlowTest()
    {
        usage.setShareUsage(true);
        Starters log;
        log.startScreenshot = [this](bool window, bool markup) {
            started.append(QStringLiteral("startScreenshot(window %1, markup %2)")
                               .arg(window ? QStringLiteral("true") : QStringLiteral("false"),
                                    markup ? QStringLiteral("true") : QStringLiteral("false")));
        };
        log.startRecording = [this] { started.append(QStringLiteral("startRecording")); };
        log.takeFiles = [this] { started.append(QStringLiteral("takeFiles")); };
        log.startDictation = [this](const QString& hint) { started.append(QStringLiteral("startDictation: ") + hint); };
        log.startVoiceCommand = [this] { started.append(QStringLiteral("startVoiceCommand")); };
        log.takeSelection = [this](bool withLink) {
            started.append(QStringLiteral("takeSelection(link %1)")
                               .arg(withLink ? QStringLiteral("true") : QStringLiteral("false")));
        };
        log.takePage = [this] { started.append(QStringLiteral("takePage")); };
        log.openSendList = [this] { started.append(QStringLiteral("openSendList")); };
        log.captureFullScreen = [this] { started.append(QStringLiteral("captureFullScreen")); };
        log.takeClipboard = [this] { started.append(QStringLiteral("takeClipboard")); };
        log.startTextFromArea = [this] { started.append(QStringLiteral("startTextFromArea")); };
        log.startLongScreenshot = [this] { started.append(QStringLiteral("startLongScreenshot")); };
        flow.setStarters(std::move(log));
    }

    ~FlowTest() override { dropClosedPanels(); }

    // An object the flow only keeps and never looks into (a recorder, a Send list model):
    // presence is all it asks, so a stand-in of no type of its own will do.
    template <typename Kept> static std::shared_ptr<Kept> kept()
    {
        auto holder = std::make_shared<std::max_align_t>();
        return std::shared_ptr<Kept>(holder, reinterpret_cast<Kept*>(holder.get()));
    }

    // Closed panels go on a later turn of the main loop.
    static void dropClosedPanels() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    ResultView* resultView()
    {
        FloatingPanel* panel = flow.panels().result.panel();
        return panel ? static_cast<ResultView*>(panel->content()) : nullptr;
    }

    // The notes taken so far as (event, properties), oldest first.
    QList<std::pair<QString, QVariantMap>> notes() const
    {
        QList<std::pair<QString, QVariantMap>> all;
        for (const QVariantMap& note : usage.waiting())
            all.append({note.value(QStringLiteral("e")).toString(), note.value(QStringLiteral("p")).toMap()});
        return all;
    }

    ScopedTestRun notesOn{false};
    Preferences preferences{desktop.defaults(), desktop.appearance()};
    UsageNotes usage{desktop.scheduler()};
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    AgentTargets targets{desktop.workspace()};
    AgentRegistry registry{desktop.workspace(), desktop.defaults(), preferences, targets};
    ConcealedTexts concealed;
    PasteboardWriter pasteboard{desktop.pasteboard(), desktop.scheduler(), concealed};
    Timing timing{desktop.scheduler()};
    InputFinder::RememberedBoxes remembered;
    Handoff handoff{HandoffServices{
        desktop.apps(), desktop.accessibility(), desktop.eventPoster(), desktop.scheduler(), pasteboard, targets,
        timing, desktop.browserScripting(),
        InputFinder::FinderServices{desktop.accessibility(), desktop.eventPoster(), desktop.apps(), desktop.scheduler(),
                                    remembered, [](std::function<void()> work) { work(); }},
        [this] { return preferences.clipboardOnly(); },
        [this](const QString& bundleID, std::function<void(std::optional<RunningApplication>, QString)> done) {
            const RunningApplication app = desktop.apps().launch(bundleID);
            desktop.apps().bringToFront(app.processIdentifier);
            done(app, {});
        }}};
    QTemporaryDir historyFolder;
    History history{historyFolder.filePath(QStringLiteral("history.json")), desktop.scheduler(), desktop.videoProbe(),
                    preferences,
                    History::Hooks{[](const QString&) { return false; }, &Flow::handOverFiles, [] { return false; }}};
    Flow flow{FlowServices{desktop, preferences, usage, tips, registry, targets, handoff, pasteboard, history}};
    QStringList started;
};

} // namespace quorvel::test
