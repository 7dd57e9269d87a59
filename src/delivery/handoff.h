#pragma once

#include "delivery/attachment_watch.h"
#include "delivery/box_focusing.h"
#include "delivery/key_strokes.h"
#include "delivery/paste_arrival.h"
#include "delivery/pasteboard_items.h"
#include "model/agents/agent_target.h"
#include "model/payloads/delivery_outcome.h"
#include "model/payloads/paste_trace.h"
#include "model/payloads/payload.h"
#include "model/timing_trace.h"
#include "platform/accessibility.h"
#include "platform/workspace.h"

#include <QRectF>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

// Opens an application that is not running, asking for it to come to the front, and
// reports the application it started, or none with the error's text.
using ApplicationOpener = std::function<void(const QString& bundleIdentifier,
                                             std::function<void(std::optional<RunningApplication>, QString error)>)>;

// What the engine works with; all outlive it.
struct HandoffServices {
    Workspace& workspace;
    Accessibility& accessibility;
    EventPoster& eventPoster;
    Scheduler& scheduler;
    PasteboardWriter& pasteboardWriter;
    const AgentTargets& targets;
    Timing& timing;
    BrowserScripting& browsers;
    InputFinder::FinderServices finder;
    std::function<bool()> clipboardOnly;
    ApplicationOpener openApplication;
};

// Hands one payload to one target's message box: the clipboard, the application brought
// forward, the box found and focused, the paste and maybe Return, with every ending named
// by a stage word in the trace. Main thread.
//
// Each delivery has its own identity: a new one supersedes the one in progress, which
// presses nothing more and ends at its next step with the stage "superseded".
class Handoff {
public:
    using Completion = std::function<void(DeliveryOutcome)>;

    // Where the last pastes went; Undo presses undo `count` times into `field`.
    struct LastPaste {
        RunningApplication app;
        std::optional<AXElement> field;
        int count = 1;
        bool intoTerminal = false;
    };
    // The element whose Return waits until the send flow's follow-ups are in.
    struct HeldReturn {
        RunningApplication app;
        AXElement field;
    };
    // A picture pasted with the attachments recorded just before, to take it back later.
    struct PastedPicture {
        RunningApplication app;
        QString name; // the target's
        AttachmentWatch::Snapshot before;
    };

    explicit Handoff(HandoffServices services);
    ~Handoff();
    Handoff(const Handoff&) = delete;
    Handoff& operator=(const Handoff&) = delete;

    // Returns at once; `completion` runs exactly once, on the main thread, after the trace
    // holds its final stage, time and send flag.
    void deliver(const Payload& payload, const std::optional<AgentTarget>& target, bool send, bool holdReturn,
                 std::function<void(QRectF)> boxFound, Completion completion);

    // The trace of the current or last delivery.
    const PasteTrace& trace() const;
    std::optional<LastPaste> lastPaste;
    std::optional<HeldReturn> heldReturn;
    std::optional<PastedPicture> lastPicture;

    // Return into `field`, only while the application is in front with `field` focused.
    void pressHeldReturn(const RunningApplication& app, const AXElement& field, std::function<void(bool)> done);
    // Another item into the application in front: Space first on a command line; false when
    // the application left the front or the clipboard refused the item.
    void pasteMore(const RunningApplication& app, const AgentTarget& target, const Payload& payload,
                   std::function<void(bool)> done);
    // `count` undo presses 80 ms apart; false, with nothing pressed, into a terminal.
    void undoPastes(int count, bool intoTerminal, std::function<void(bool)> done);

    // Puts the payload on the clipboard and nowhere else, as a delivery of its own: the one
    // in progress is superseded, no Return waits and nothing pasted earlier can be taken
    // back any more. The trace ends in "clipboard_only", or "clipboard" with
    // `couldNotWriteClipboard` when the clipboard refused it.
    DeliveryOutcome copyOnly(const Payload& payload);

private:
    struct Delivery;
    using Step = std::shared_ptr<Delivery>;

    // The one exit of every delivery.
    void finish(const Step& d, DeliveryOutcome outcome, const QString& stage);
    // False, after ending it as superseded, when a newer delivery has started.
    bool goOn(const Step& d);
    // Whether `d` is still the delivery in progress, for a chord that it is pressing.
    KeyStrokes::StillWanted stillCurrent(const Step& d) const;
    void later(const Step& d, Scheduler::Duration delay, std::function<void()> work);
    bool isFront(const RunningApplication& app) const;
    bool hasTerminated(const RunningApplication& app) const;
    std::optional<AXElement> focusedElement(const RunningApplication& app);
    QString label(const Step& d) const;

    // Switching a browser to the target's tab, then reaching the application.
    void selectTab(const Step& d);
    void tabSelected(const Step& d, bool switched);
    void reachTarget(const Step& d);

    // Bringing the target forward.
    void activate(const Step& d);
    void waitForActivation(const Step& d, int triesLeft);
    void launchFinished(const Step& d, std::optional<RunningApplication> app, const QString& error);
    void checkFront(const Step& d);
    void waitForFront(const Step& d, int triesLeft);
    void frontReached(const Step& d);
    void waitForWindow(const Step& d, int triesLeft);
    void checkTab(const Step& d);
    void tabChecked(const Step& d, bool unchanged);
    void keysCheck(const Step& d);
    void waitForKeysUp(const Step& d, int triesLeft);
    void waitForFocus(const Step& d, int triesLeft);

    // Finding the box and pasting.
    void focusReady(const Step& d);
    void boxSearchEnded(const Step& d, const InputFinder::FindOutcome& found);
    void paste(const Step& d, bool sendNow);
    void pressReturnIfFocused(const Step& d, const std::optional<AXElement>& field);
    void snapshotBeforePaste(const Step& d);
    void pasteAfterSnapshot(const Step& d, const BoxContents& before);
    // Ends a picture's paste once it shows in the box, or as not taken when it never does.
    void watchArrival(const Step& d);
    void checkArrival(const Step& d);
    void endArrivalWatch(const Step& d);

    HandoffServices services;
    KeyStrokes keys;
    AttachmentWatch attachments;
    PasteTrace idleTrace;
    Step current;
    quint64 lastId = 0;
    // Lets answers from other threads know whether the engine still exists.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

} // namespace quorvel
