#pragma once

#include "app/application_launcher.h"
#include "app/send_flow_port.h"
#include "capture/concealed_texts.h"
#include "delivery/handoff.h"
#include "delivery/message_box_search.h"
#include "flow/flow.h"
#include "flow/paste_actions.h"
#include "flow/picture_move.h"
#include "model/timing_trace.h"
#include "panels/panel/tip_center.h"
#include "review/flight/capture_flight.h"

#include <QObject>

#include <functional>

namespace quorvel {

// The one send flow of the application with the services only sends use: the paste
// engine, the clipboard writer, the tips of the panels. The shell reaches the flow only
// through `SendFlowPort`.
class SendFlowHost : public QObject, public SendFlowPort {
    Q_OBJECT
public:
    struct Services {
        Platform& platform;
        Preferences& preferences;
        UsageNotes& usage;
        AgentRegistry& registry;
        AgentTargets& targets;
        History& history;
        const ConcealedTexts& concealedTexts;
    };
    // What the send flow hands to parts that are connected beside it.
    struct Handlers {
        std::function<void(const QString& link)> handleLink;
        // None: the flow runs workflows itself.
        std::function<void(const CustomAction& workflow, const QString& source)> runWorkflow;
        std::function<void()> openGeneralSettings;
    };

    SendFlowHost(Services services, Handlers handlers, QObject* parent = nullptr);
    ~SendFlowHost() override;

    Flow& flow() { return sendFlow; }
    Handoff& handoff() { return pasteEngine; }
    Timing& sendTiming() { return timing; }
    TipCenter& tipCenter() { return tips; }
    PasteboardWriter& pasteboard() { return pasteboardWriter; }
    History& history() { return records; }
    UsageNotes& usage() { return notes; }

    // SendFlowPort
    void run(AppAction action, const QString& source) override;
    void runWorkflow(const CustomAction& workflow, const QString& source) override;
    void handleLink(const QString& link) override;
    bool isRecording() const override;
    std::optional<AppAction> listeningKind() const override;
    void setOnStateChange(std::function<void()> hook) override;
    QStringList pathsInUse() const override;

private:
    void connectParts(Platform& platform);

    Handlers handlers;
    TipCenter tips;
    PasteboardWriter pasteboardWriter;
    Timing timing;
    InputFinder::RememberedBoxes rememberedBoxes;
    ApplicationLauncher launcher;
    Handoff pasteEngine;
    CaptureFlight flight;
    Flow sendFlow;
    History& records;
    UsageNotes& notes;
    PasteActions pasteActions;
    PictureMove pictureMove;
};

// The files of the handoffs folder that `items` hold: the movies, files and file lists
// among them, as local paths.
QStringList filesHeldBy(const QList<Payload>& items);

} // namespace quorvel
