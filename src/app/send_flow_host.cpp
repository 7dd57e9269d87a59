#include "app/send_flow_host.h"

#include "model/settings/preferences.h"
#include "platform/appearance.h"
#include "platform/background_queue.h"
#include "platform/platform.h"
#include "platform/screens.h"
#include "review/flight/flight_window.h"

namespace quorvel {

SendFlowHost::SendFlowHost(Services services, Handlers handlers, QObject* parent)
    : QObject(parent)
    , handlers(std::move(handlers))
    , tips(services.platform.scheduler(), services.platform.screens(),
           [&appearance = services.platform.appearance()] { return appearance.effectiveScheme(); })
    , pasteboardWriter(services.platform.pasteboard(), services.platform.scheduler(), services.concealedTexts)
    , timing(services.platform.scheduler())
    , launcher(services.platform.workspace(), services.platform.scheduler())
    , pasteEngine(HandoffServices{
          services.platform.workspace(), services.platform.accessibility(), services.platform.eventPoster(),
          services.platform.scheduler(), pasteboardWriter, services.targets, timing,
          services.platform.browserScripting(),
          InputFinder::FinderServices{
              services.platform.accessibility(), services.platform.eventPoster(), services.platform.workspace(),
              services.platform.scheduler(), rememberedBoxes,
              [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); }},
          [&preferences = services.preferences] { return preferences.clipboardOnly(); },
          [this](const QString& bundleIdentifier, ApplicationLauncher::Done done) {
              launcher.open(bundleIdentifier, std::move(done));
          }})
    , flight(services.platform.scheduler(), &makeFlightWindow,
             [&screens = services.platform.screens()] {
                 QRectF all;
                 for (const ScreenInfo& screen : screens.screens())
                     all |= toQtGlobal(screen.frame, screens);
                 return all;
             })
    , sendFlow(FlowServices{services.platform, services.preferences, services.usage, tips, services.registry,
                            services.targets, pasteEngine, pasteboardWriter, services.history})
    , records(services.history)
    , notes(services.usage)
    , pasteActions(PasteActions::Services{sendFlow, services.platform, services.preferences, services.registry,
                                          pasteEngine, services.history})
    , pictureMove(PictureMove::Services{
          sendFlow, services.platform, services.registry, services.targets, pasteEngine, services.history,
          services.usage, [&platform = services.platform, &preferences = services.preferences](const QString& sound) {
              if (preferences.playSounds())
                  platform.soundPlayer().play(sound);
          }})
{
    connectParts(services.platform);
}

SendFlowHost::~SendFlowHost() = default;

// The starters and the picker's sources are connected by the parts built beside the flow
// (`SendParts`).
void SendFlowHost::connectParts(Platform& platform)
{
    sendFlow.setOpenGeneralSettings(handlers.openGeneralSettings);
    sendFlow.setSoundPlayer([&sounds = platform.soundPlayer()](const QString& name) { sounds.play(name); });
    OutcomeConnections outcome;
    outcome.markToast = [&timing = timing] { timing.markToast(); };
    pasteActions.connectTo(outcome);
    pictureMove.connectTo(outcome);
    sendFlow.setOutcomeConnections(std::move(outcome));
    sendFlow.setFlightConnections(
        {&flight, [&appearance = platform.appearance()] { return appearance.prefersReducedMotion(); },
         [&accessibility = platform.accessibility(), &boxes = rememberedBoxes](qint32 pid, bool wantCaret) {
             return readFlightTarget(accessibility, boxes, pid, wantCaret);
         }});
}

void SendFlowHost::run(AppAction action, const QString& source)
{
    RunRequest request;
    request.action = action;
    request.source = source;
    sendFlow.run(request);
}

void SendFlowHost::runWorkflow(const CustomAction& workflow, const QString& source)
{
    if (handlers.runWorkflow)
        handlers.runWorkflow(workflow, source);
    else
        sendFlow.runWorkflow(workflow, source);
}

void SendFlowHost::handleLink(const QString& link)
{
    if (handlers.handleLink)
        handlers.handleLink(link);
    else
        qWarning("No link handler is connected; a link is dropped");
}

bool SendFlowHost::isRecording() const
{
    return sendFlow.recorder() != nullptr;
}

std::optional<AppAction> SendFlowHost::listeningKind() const
{
    return sendFlow.listeningKind();
}

void SendFlowHost::setOnStateChange(std::function<void()> hook)
{
    sendFlow.setOnStateChange(std::move(hook));
}

QStringList SendFlowHost::pathsInUse() const
{
    return filesHeldBy(sendFlow.payloadsInUse());
}

QStringList filesHeldBy(const QList<Payload>& items)
{
    QStringList paths;
    const auto add = [&](const QUrl& url) {
        if (url.isLocalFile())
            paths.append(url.toLocalFile());
    };
    for (const Payload& item : items) {
        if (const auto* video = std::get_if<Payload::Video>(&item.value()))
            add(video->url);
        else if (const auto* file = std::get_if<Payload::File>(&item.value()))
            add(file->url);
        else if (const auto* files = std::get_if<Payload::Files>(&item.value()))
            for (const QUrl& url : files->urls)
                add(url);
    }
    return paths;
}

} // namespace quorvel
