#include "delivery/handoff.h"

#include "delivery/browser_pages.h"
#include "delivery/handoff_delivery.h"
#include "delivery/window_listing.h"
#include "model/agents/running_apps.h"
#include "model/localized_text.h"
#include "platform/log.h"
#include "platform/main_queue.h"

#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

// A pasted picture is looked for this often until the window after the paste ends: an
// application may take a moment to show it. The window is time, not a count of reads, so
// that a slow machine gets the same verdict at the same moment.
constexpr auto arrivalPoll = 200ms;
constexpr auto arrivalWindow = 2s;

} // namespace

Handoff::Handoff(HandoffServices services)
    : services(std::move(services))
    , keys(this->services.eventPoster, this->services.scheduler)
    , attachments(this->services.accessibility, this->services.scheduler)
{
}

Handoff::~Handoff() = default;

const PasteTrace& Handoff::trace() const
{
    return current ? current->trace : idleTrace;
}

void Handoff::deliver(const Payload& payload, const std::optional<AgentTarget>& target, bool send, bool holdReturn,
                      std::function<void(QRectF)> boxFound, Completion completion)
{
    const auto previous = current;
    auto d = std::make_shared<Delivery>();
    d->id = ++lastId;
    d->target = target;
    d->send = send;
    d->holdReturn = holdReturn;
    d->picture = std::holds_alternative<Payload::Image>(payload.value());
    d->watchPicture = d->picture && !send && !holdReturn;
    d->boxFound = std::move(boxFound);
    d->completion = std::move(completion);
    d->start = services.scheduler.now();
    d->trace.agent = target ? std::optional<QString>(target->name) : std::nullopt;
    d->trace.sendRequested = send;
    current = d;
    heldReturn.reset();
    lastPicture.reset();
    // The one in progress ends now, before anything of the new one happens.
    if (previous && !previous->finished)
        goOn(previous);

    const QString kind = payload.kindName();
    qCInfo(logHandoff, "deliver: %s to %s", qPrintable(kind),
           qPrintable(target ? target->name : QStringLiteral("none")));
    services.timing.markDeliver(kind);

    if (!services.pasteboardWriter.writePasteboard(payload, target))
        return finish(d, DeliveryOutcome::failed(HandoffFailure::couldNotWriteClipboard()),
                      QStringLiteral("clipboard"));
    if (!target) {
        if (services.clipboardOnly && services.clipboardOnly())
            return finish(d, DeliveryOutcome::copied(), QStringLiteral("clipboard_only"));
        return finish(d, DeliveryOutcome::failed(HandoffFailure::noTarget()), QStringLiteral("no_target"));
    }
    if (target->webTab)
        return selectTab(d);
    reachTarget(d);
}

void Handoff::selectTab(const Step& d)
{
    const auto browser = services.targets.runningApp(*d->target);
    if (!browser)
        return tabSelected(d, false);
    // The browser may not answer at all: the switch runs away from the main thread and
    // counts as failed when no answer comes in time.
    later(d, 2s, [this, d] { tabSelected(d, false); });
    const std::weak_ptr<bool> engine = alive;
    services.finder.runOffMain(
        [this, &browsers = services.browsers, d, engine, app = *browser, tab = *d->target->webTab] {
            const bool switched = switchToTab(browsers, app, tab.window, tab.tab);
            performOnMainRunLoop([this, d, engine, switched] {
                if (engine.lock() && goOn(d))
                    tabSelected(d, switched);
            });
        });
}

void Handoff::tabSelected(const Step& d, bool switched)
{
    if (d->tabSelectEnded)
        return;
    d->tabSelectEnded = true;
    if (!switched)
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())), QStringLiteral("tab_select"));
    reachTarget(d);
}

void Handoff::reachTarget(const Step& d)
{
    const AgentTarget& target = *d->target;
    if (!services.accessibility.isProcessTrusted())
        return finish(d, DeliveryOutcome::failed(HandoffFailure::accessibilityMissing()),
                      QStringLiteral("no_accessibility"));
    d->app = services.targets.runningApp(target);
    if (target.window && !target.webTab && d->app && !raiseWindow(services.accessibility, *target.window, *d->app))
        return finish(d, DeliveryOutcome::failed(HandoffFailure::targetGone(label(d))), QStringLiteral("window_raise"));
    d->settleAfterFocus = d->app && isFront(*d->app) ? 80ms : 180ms;
    activate(d);
}

void Handoff::finish(const Step& d, DeliveryOutcome outcome, const QString& stage)
{
    if (d->finished)
        return;
    d->finished = true;
    d->trace.stage = stage;
    d->trace.ms = std::chrono::duration_cast<std::chrono::milliseconds>(services.scheduler.now() - d->start).count();
    if (const auto* reached = std::get_if<DeliveryOutcome::Pasted>(&outcome.value))
        d->trace.sent = reached->sent;
    if (d->completion)
        d->completion(std::move(outcome));
}

bool Handoff::goOn(const Step& d)
{
    if (d == current)
        return !d->finished;
    finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(label(d))), QStringLiteral("superseded"));
    return false;
}

KeyStrokes::StillWanted Handoff::stillCurrent(const Step& d) const
{
    return [this, d] { return d == current; };
}

void Handoff::later(const Step& d, Scheduler::Duration delay, std::function<void()> work)
{
    services.scheduler.after(delay, [this, d, work = std::move(work)] {
        if (goOn(d))
            work();
    });
}

bool Handoff::isFront(const RunningApplication& app) const
{
    return isSameApp(app, services.workspace.frontmostApplication());
}

bool Handoff::hasTerminated(const RunningApplication& app) const
{
    for (const auto& running : services.workspace.runningApplications())
        if (running.processIdentifier == app.processIdentifier)
            return running.isTerminated;
    return true;
}

std::optional<AXElement> Handoff::focusedElement(const RunningApplication& app)
{
    const AXElement element = services.accessibility.applicationElement(app.processIdentifier);
    Accessibility::setMessagingTimeout(element, 200ms);
    const auto value = services.accessibility.attribute(element, QStringLiteral("AXFocusedUIElement"));
    if (const auto* focused = value ? std::get_if<AXElement>(&*value) : nullptr)
        return *focused;
    return std::nullopt;
}

QString Handoff::label(const Step& d) const
{
    if (!d->target || !d->target->window)
        return d->name();
    return localizedFormat(QStringLiteral("%@ · %@"), {d->name(), displayTitle(d->target->window->title, d->name())});
}

void Handoff::focusReady(const Step& d)
{
    services.timing.markFocusReady();
    const RunningApplication app = *d->app;
    if (!isFront(app))
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())),
                      QStringLiteral("front_lost_focus_wait"));
    if (AgentTarget::isTerminalID(app.bundleIdentifier)) {
        if (!isFront(app))
            return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())),
                          QStringLiteral("front_lost_terminal"));
        lastPaste = LastPaste{app, focusedElement(app), 1, true};
        keys.pressPaste(
            true,
            [this, d] {
                if (!goOn(d))
                    return;
                services.timing.markPressedCmdV();
                finish(d, DeliveryOutcome::pasted(false, true), QStringLiteral("pasted"));
            },
            stillCurrent(d));
        return;
    }
    InputFinder::find(services.finder, app, d->boxFound, [this, d](InputFinder::FindOutcome found) {
        if (goOn(d))
            boxSearchEnded(d, found);
    });
}

void Handoff::boxSearchEnded(const Step& d, const InputFinder::FindOutcome& found)
{
    const QString caseName = InputFinder::resultName(found.result);
    services.timing.markMessageBox(caseName);
    qCInfo(logHandoff, "message box: %s", qPrintable(caseName));
    d->trace.box = found.result == InputFinder::Result::messageBox ? QStringLiteral("message_box")
        : found.result == InputFinder::Result::userField           ? QStringLiteral("user_field")
                                                                   : QStringLiteral("none");
    d->trace.how = found.how.isEmpty() ? QStringLiteral("none") : found.how;
    if (!isFront(*d->app))
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())),
                      QStringLiteral("front_lost_box_search"));
    if (found.result == InputFinder::Result::notFound)
        return finish(d, DeliveryOutcome::pasted(false, false), QStringLiteral("no_box"));
    const bool sendNow = d->send && found.result == InputFinder::Result::messageBox;
    if (d->picture && !sendNow)
        return snapshotBeforePaste(d);
    paste(d, sendNow);
}

void Handoff::snapshotBeforePaste(const Step& d)
{
    const std::weak_ptr<bool> engine = alive;
    // The walk works on its own copy of the watch, which needs nothing of the engine.
    services.finder.runOffMain([this, d, engine, &accessibility = services.accessibility, watch = attachments,
                                pid = d->app->processIdentifier]() mutable {
        BoxContents before = readBoxContents(accessibility, watch, pid);
        performOnMainRunLoop([this, d, engine, before = std::move(before)] {
            if (engine.lock() && goOn(d))
                pasteAfterSnapshot(d, before);
        });
    });
}

void Handoff::pasteAfterSnapshot(const Step& d, const BoxContents& before)
{
    const RunningApplication app = *d->app;
    if (!isFront(app))
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())),
                      QStringLiteral("front_lost_snapshot"));
    if (d->watchPicture && before.attachments)
        lastPicture = PastedPicture{app, d->name(), *before.attachments};
    d->boxBefore = before;
    paste(d, false);
}

void Handoff::watchArrival(const Step& d)
{
    d->arrivalDeadline = services.scheduler.now() + arrivalWindow;
    later(d, arrivalWindow, [this, d] { endArrivalWatch(d); });
    later(d, arrivalPoll, [this, d] { checkArrival(d); });
}

void Handoff::checkArrival(const Step& d)
{
    const std::weak_ptr<bool> engine = alive;
    services.finder.runOffMain([this, d, engine, &accessibility = services.accessibility, watch = attachments,
                                pid = d->app->processIdentifier]() mutable {
        BoxContents after = readBoxContents(accessibility, watch, pid);
        performOnMainRunLoop([this, d, engine, after = std::move(after)] {
            if (!engine.lock() || !goOn(d))
                return;
            switch (pasteArrival(*d->boxBefore, after)) {
            case Arrival::arrived:
                return finish(d, DeliveryOutcome::pasted(false, true), QStringLiteral("pasted"));
            case Arrival::notTaken:
                d->sawNotTaken = true;
                break;
            case Arrival::unclear:
                break; // a read that failed says nothing; the next one may
            }
            // The next read starts after this one ended, so slow reads never pile up.
            if (services.scheduler.now() + arrivalPoll < d->arrivalDeadline)
                later(d, arrivalPoll, [this, d] { checkArrival(d); });
        });
    });
}

void Handoff::endArrivalWatch(const Step& d)
{
    if (!d->sawNotTaken)
        return finish(d, DeliveryOutcome::pasted(false, true), QStringLiteral("arrival_unclear"));
    // Nothing went in: there is nothing to undo or take back, and the user is told.
    lastPaste.reset();
    lastPicture.reset();
    finish(d, DeliveryOutcome::pasted(false, false), QStringLiteral("not_taken"));
}

void Handoff::paste(const Step& d, bool sendNow)
{
    const RunningApplication app = *d->app;
    const auto field = focusedElement(app);
    if (!sendNow || d->holdReturn)
        lastPaste = LastPaste{app, field, 1, false};
    else
        lastPaste.reset();
    keys.pressPaste(
        false,
        [this, d, sendNow, app, field] {
            if (!goOn(d))
                return;
            services.timing.markPressedCmdV();
            if (!sendNow && d->boxBefore)
                return watchArrival(d);
            if (!sendNow)
                return finish(d, DeliveryOutcome::pasted(false, true), QStringLiteral("pasted"));
            if (d->holdReturn) {
                if (field)
                    heldReturn = HeldReturn{app, *field};
                return finish(d, DeliveryOutcome::pasted(false, true), QStringLiteral("pasted_held"));
            }
            later(d, 700ms, [this, d, field] { pressReturnIfFocused(d, field); });
        },
        stillCurrent(d));
}

void Handoff::pressReturnIfFocused(const Step& d, const std::optional<AXElement>& field)
{
    if (field && isFront(*d->app) && focusedElement(*d->app) == field) {
        keys.pressReturn();
        return finish(d, DeliveryOutcome::pasted(true, true), QStringLiteral("sent"));
    }
    finish(d, DeliveryOutcome::pasted(false, true), QStringLiteral("return_skipped"));
}

void Handoff::pressHeldReturn(const RunningApplication& app, const AXElement& field, std::function<void(bool)> done)
{
    if (!isFront(app) || focusedElement(app) != field)
        return done(false);
    lastPaste.reset();
    keys.pressReturn();
    done(true);
}

void Handoff::pasteMore(const RunningApplication& app, const AgentTarget& target, const Payload& payload,
                        std::function<void(bool)> done)
{
    if (!isFront(app))
        return done(false);
    const bool terminal = target.isTerminal || AgentTarget::isTerminalID(app.bundleIdentifier);
    // The write first: a refused item must leave no stray space on the command line.
    if (!services.pasteboardWriter.writePasteboard(payload, target))
        return done(false);
    if (terminal)
        keys.pressSpace();
    if (lastPaste && isSameApp(lastPaste->app, app))
        ++lastPaste->count;
    keys.pressPaste(terminal, [done = std::move(done)] { done(true); });
}

void Handoff::undoPastes(int count, bool intoTerminal, std::function<void(bool)> done)
{
    keys.undoPastes(count, intoTerminal, std::move(done));
}

DeliveryOutcome Handoff::copyOnly(const Payload& payload)
{
    const auto previous = current;
    auto d = std::make_shared<Delivery>();
    d->id = ++lastId;
    d->start = services.scheduler.now();
    current = d;
    heldReturn.reset();
    lastPaste.reset();
    if (previous && !previous->finished)
        goOn(previous);

    const QString kind = payload.kindName();
    qCInfo(logHandoff, "deliver: %s to none", qPrintable(kind));
    services.timing.markDeliver(kind);

    if (!services.pasteboardWriter.writePasteboard(payload, std::nullopt)) {
        const auto outcome = DeliveryOutcome::failed(HandoffFailure::couldNotWriteClipboard());
        finish(d, outcome, QStringLiteral("clipboard"));
        return outcome;
    }
    finish(d, DeliveryOutcome::copied(), QStringLiteral("clipboard_only"));
    return DeliveryOutcome::copied();
}

} // namespace quorvel
