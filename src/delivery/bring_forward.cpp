// Bringing the target forward: activation or launch, the front check, the window, the
// held keys and the focused window, each a bounded poll.
#include "delivery/browser_pages.h"
#include "delivery/handoff.h"
#include "delivery/handoff_delivery.h"
#include "delivery/window_listing.h"
#include "platform/key_codes.h"
#include "platform/log.h"
#include "platform/main_queue.h"

#include <chrono>

namespace quorvel {

using namespace std::chrono_literals;

namespace {

constexpr int activationTries = 12;
constexpr int frontTries = 150;
constexpr int windowTries = 12;
constexpr int keysUpTriesBeforeRaising = 12;
constexpr int focusTries = 20;

} // namespace

void Handoff::activate(const Step& d)
{
    if (d->app) {
        services.workspace.activate(*d->app);
        if (isFront(*d->app))
            return checkFront(d);
        later(d, 20ms, [this, d] { waitForActivation(d, activationTries - 1); });
        return;
    }
    if (!services.workspace.applicationPath(d->target->bundleID) || !services.openApplication)
        return finish(d, DeliveryOutcome::failed(HandoffFailure::targetGone(d->name())), QStringLiteral("app_gone"));
    d->trace.launched = true;
    services.openApplication(d->target->bundleID, [this, d](std::optional<RunningApplication> app, QString error) {
        if (goOn(d))
            launchFinished(d, std::move(app), error);
    });
}

void Handoff::waitForActivation(const Step& d, int triesLeft)
{
    if (isFront(*d->app))
        return checkFront(d);
    if (triesLeft <= 0) {
        // Asked once more; opening a running application again would start a second
        // instance of many Linux applications. The front wait decides.
        services.workspace.activate(*d->app);
        return checkFront(d);
    }
    later(d, 20ms, [this, d, triesLeft] { waitForActivation(d, triesLeft - 1); });
}

void Handoff::launchFinished(const Step& d, std::optional<RunningApplication> app, const QString& error)
{
    if (!error.isEmpty())
        qCWarning(logHandoff, "open failed: %s", qPrintable(error));
    d->app = std::move(app);
    later(d, 1500ms, [this, d] { checkFront(d); });
}

void Handoff::checkFront(const Step& d)
{
    if (!d->app)
        return finish(d, DeliveryOutcome::failed(HandoffFailure::targetGone(d->name())), QStringLiteral("app_gone"));
    services.timing.markAskedToActivate();
    if (hasTerminated(*d->app)) {
        services.timing.markFront(false);
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())), QStringLiteral("not_front"));
    }
    if (isFront(*d->app)) {
        services.timing.markFront(true);
        return frontReached(d);
    }
    later(d, 20ms, [this, d] { waitForFront(d, frontTries - 1); });
}

void Handoff::waitForFront(const Step& d, int triesLeft)
{
    const bool gone = hasTerminated(*d->app);
    const bool front = !gone && isFront(*d->app);
    if (!gone && !front && triesLeft > 0)
        return later(d, 20ms, [this, d, triesLeft] { waitForFront(d, triesLeft - 1); });
    services.timing.markFront(front);
    if (!front)
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())), QStringLiteral("not_front"));
    frontReached(d);
}

void Handoff::frontReached(const Step& d)
{
    if (d->target->isTerminal)
        d->send = false;
    if (d->target->webTab)
        return checkTab(d);
    if (d->target->window) {
        const auto shown = focusedWindow(services.accessibility, *d->app);
        if (shown && shown->isSame(*d->target->window))
            return keysCheck(d);
        if (hasTerminated(*d->app))
            return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(label(d))),
                          QStringLiteral("window_not_shown"));
        return later(d, 30ms, [this, d] { waitForWindow(d, windowTries); });
    }
    keysCheck(d);
}

void Handoff::waitForWindow(const Step& d, int triesLeft)
{
    const auto shown = focusedWindow(services.accessibility, *d->app);
    if (shown && shown->isSame(*d->target->window))
        return keysCheck(d);
    if (triesLeft - 1 <= 0 || hasTerminated(*d->app))
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(label(d))),
                      QStringLiteral("window_not_shown"));
    later(d, 30ms, [this, d, triesLeft] { waitForWindow(d, triesLeft - 1); });
}

void Handoff::checkTab(const Step& d)
{
    // The browser may not answer at all: its read runs away from the main thread and counts
    // as a changed tab when no answer comes in time.
    later(d, 2s, [this, d] {
        if (!d->tabCheckEnded)
            qCInfo(logHandoff) << "the browser did not tell its front tab in time";
        tabChecked(d, false);
    });
    const std::weak_ptr<bool> engine = alive;
    services.finder.runOffMain([this, &browsers = services.browsers, d, engine, app = *d->app,
                                url = d->target->webTab->url] {
        const auto page = frontPage(browsers, app);
        const bool unchanged = page.kind() == BrowserReader::Result::Kind::page && WebTab::sameHost(page.url(), url);
        if (!unchanged)
            qCInfo(logHandoff) << (page.kind() == BrowserReader::Result::Kind::page
                                       ? "the front tab is on another site"
                                       : "the front tab could not be read");
        performOnMainRunLoop([this, d, engine, unchanged] {
            if (engine.lock() && goOn(d))
                tabChecked(d, unchanged);
        });
    });
}

void Handoff::tabChecked(const Step& d, bool unchanged)
{
    if (d->tabCheckEnded)
        return;
    d->tabCheckEnded = true;
    if (!unchanged)
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())), QStringLiteral("tab_changed"));
    keysCheck(d);
}

void Handoff::keysCheck(const Step& d)
{
    const quint64 held = services.eventPoster.heldModifierFlags() & keyFlag::modifiers;
    if (!held) {
        services.timing.markKeysUp();
        return waitForFocus(d, focusTries);
    }
    services.timing.markHeld(held);
    later(d, 50ms, [this, d] { waitForKeysUp(d, keysUpTriesBeforeRaising); });
}

void Handoff::waitForKeysUp(const Step& d, int triesLeft)
{
    const quint64 held = services.eventPoster.heldModifierFlags() & keyFlag::modifiers;
    if (!held) {
        services.timing.markKeysUp();
        return waitForFocus(d, focusTries);
    }
    if (triesLeft - 1 <= 0) {
        // A chord pressed now would become another shortcut, and maybe a Return with it:
        // stop here and leave the payload on the clipboard.
        return finish(d, DeliveryOutcome::failed(HandoffFailure::focusMoved(d->name())), QStringLiteral("keys_held"));
    }
    later(d, 50ms, [this, d, triesLeft] { waitForKeysUp(d, triesLeft - 1); });
}

void Handoff::waitForFocus(const Step& d, int triesLeft)
{
    const AXElement element = services.accessibility.applicationElement(d->app->processIdentifier);
    Accessibility::setMessagingTimeout(element, 200ms);
    const bool hasWindow = services.accessibility.attribute(element, QStringLiteral("AXFocusedWindow")).has_value();
    if (hasWindow || triesLeft < 1) {
        const auto pause = triesLeft == focusTries ? d->settleAfterFocus : Scheduler::Duration(180ms);
        return later(d, pause, [this, d] { focusReady(d); });
    }
    later(d, 50ms, [this, d, triesLeft] { waitForFocus(d, triesLeft - 1); });
}

} // namespace quorvel
