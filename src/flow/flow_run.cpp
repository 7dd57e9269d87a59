// Running an action: the usage note, the remembered action, the routing of the send and
// the hand-over to the action's starter.

#include "delivery/input_finder.h"
#include "flow/flow.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/prompt.h"
#include "model/settings/preferences.h"
#include "platform/platform.h"
#include "services/usage_notes.h"

namespace quorvel {

namespace {

const QString lastActionKey = QStringLiteral("lastAction");

QString targetWord(const SendChoice& choice)
{
    return std::visit(
        [](const auto& value) -> QString {
            using Case = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<Case, SendChoice::Agent>)
                return QStringLiteral("picked");
            else if constexpr (std::is_same_v<Case, SendChoice::Usual>)
                return QStringLiteral("usual");
            else if constexpr (std::is_same_v<Case, SendChoice::Clipboard>)
                return QStringLiteral("clipboard");
            else if constexpr (std::is_same_v<Case, SendChoice::Choose>)
                return QStringLiteral("list");
            else
                return QStringLiteral("folder");
        },
        choice.value);
}

// Each starter is connected by the part of the flow that owns it; until then, say so.
template <typename Starter, typename... Arguments>
void call(const Starter& starter, const char* name, Arguments&&... arguments)
{
    if (starter)
        starter(std::forward<Arguments>(arguments)...);
    else
        qWarning("No starter is connected for %s", name);
}

} // namespace

void Flow::run(const RunRequest& request)
{
    const AppAction action = request.action;
    if (refuseDuringWholePage(action))
        return;
    // A second press ends the running session: nothing is noted, remembered or rerouted.
    const bool endsSession = (action == AppAction::record && currentRecorder) ||
        ((action == AppAction::dictate || action == AppAction::voiceCommand) && listening == action);

    if (!endsSession) {
        if (action == AppAction::repeatLast) {
            const auto stored = services.platform.defaults().text(lastActionKey);
            const auto last = stored ? fromRawValue<AppAction>(*stored) : std::nullopt;
            RunRequest again;
            again.action = last.value_or(AppAction::screenshot);
            // A repeat never asks again where to send.
            again.choice = send.lastChoice.is<SendChoice::Choose>() ? SendChoice{} : send.lastChoice;
            again.source = QStringLiteral("repeat");
            // A repeat started from outside keeps what outside input may not do.
            again.send = request.send;
            again.confirmBeforeSending = request.confirmBeforeSending;
            run(again);
            return;
        }
        if (action == AppAction::palette) {
            if (!shown.sendList.isShown())
                services.usage.track(QStringLiteral("send_list_opened"), {{QStringLiteral("source"), request.source}});
        } else {
            noteRun(request);
        }
        prepareUsualAgent();
        if (action != AppAction::palette)
            setRoutingFor(request);
    }

    if (request.choice.is<SendChoice::Clipboard>())
        sendToClipboard();
    else if (request.choice.is<SendChoice::Folder>())
        send.questionNext.reset();

    startAction(action);
}

// What another send would show or paste (a panel, the agent's window, a paste into the
// page) would land in the page's pictures and scroll it under the capture. The Send list
// still opens; a second whole-page start is its starter's to ignore.
bool Flow::refuseDuringWholePage(AppAction action)
{
    if (!wholePageCapturing || action == AppAction::palette || action == AppAction::longScreenshot)
        return false;
    showResult(QStringLiteral("A whole page is being captured"),
               QStringLiteral("Wait for it to end, or press Esc to stop it. This one was not sent."));
    return true;
}

void Flow::noteRun(const RunRequest& request)
{
    services.usage.track(QStringLiteral("action_run"),
                         {
                             {QStringLiteral("action"), rawValue(request.action)},
                             {QStringLiteral("source"), request.source},
                             {QStringLiteral("voice"), request.voice},
                             {QStringLiteral("stack"), request.stack || !waiting.isEmpty()},
                             {QStringLiteral("prompt"), request.prompt.has_value()},
                             {QStringLiteral("target"), targetWord(request.choice)},
                             {QStringLiteral("markup"), request.markup},
                             {QStringLiteral("custom"), request.source.startsWith(QLatin1String("action"))},
                         });
}

void Flow::prepareUsualAgent()
{
    const auto target = services.registry.usualTarget();
    if (!target)
        return;
    if (const auto application = services.targets.runningApp(*target))
        InputFinder::prepareApp(services.platform.accessibility(), services.platform.workspace(), *application);
}

void Flow::setRoutingFor(const RunRequest& request)
{
    const AppAction action = request.action;
    const bool listens = action == AppAction::dictate || action == AppAction::voiceCommand;
    services.platform.defaults().set(lastActionKey, rawValue(action));
    send.lastChoice = request.choice;
    send.sendChoice = request.choice;
    send.placeWasShown = request.source.startsWith(QLatin1String("list"));
    send.pendingFollowUps.clear();
    send.stackNext = request.stack;
    send.voiceNext = request.voice && !listens;
    if (action == AppAction::voiceCommand)
        send.questionNext.reset();
    else
        send.questionNext =
            request.prompt ? request.prompt : Prompt::textAddedTo(action, services.preferences.prompts());
    send.skipPreviewOnce = false;
    send.sendFlipped = false;
    send.sendOverride = request.send;
    send.markupNext = request.markup;
    if (request.confirmBeforeSending)
        ++send.unconfirmedCaptures;
    send.afterModel = listens ? nullptr : request.after;
    noteAfterAction(send.afterModel, action);
    send.afterRect.reset();
}

void Flow::startAction(AppAction action)
{
    switch (action) {
    case AppAction::screenshot:
        return call(starters.startScreenshot, "screenshot", false, false);
    case AppAction::record:
        return call(starters.startRecording, "record");
    case AppAction::file:
        return call(starters.takeFiles, "file");
    case AppAction::dictate:
        return call(starters.startDictation, "dictate",
                    QStringLiteral("Speak now. Nothing is sent until you stop, and the message stays unsent."));
    case AppAction::voiceCommand:
        return call(starters.startVoiceCommand, "voiceCommand");
    case AppAction::selection:
        return call(starters.takeSelection, "selection", false);
    case AppAction::page:
        return call(starters.takePage, "page");
    case AppAction::palette:
        return call(starters.openSendList, "palette");
    case AppAction::window:
        return call(starters.startScreenshot, "window", true, false);
    case AppAction::fullScreen:
        return call(starters.captureFullScreen, "fullScreen");
    case AppAction::clipboard:
        return call(starters.takeClipboard, "clipboard");
    case AppAction::textFromArea:
        return call(starters.startTextFromArea, "textFromArea");
    case AppAction::selectionWithLink:
        return call(starters.takeSelection, "selectionWithLink", true);
    case AppAction::screenshotToClipboard:
        sendToClipboard();
        return call(starters.startScreenshot, "screenshotToClipboard", false, false);
    case AppAction::longScreenshot:
        return call(starters.startLongScreenshot, "longScreenshot");
    case AppAction::repeatLast:
        return; // redirected before it gets here
    case AppAction::screenshotMarkup:
        return call(starters.startScreenshot, "screenshotMarkup", false, true);
    }
}

} // namespace quorvel
