#pragma once

#include "model/app_action.h"
#include "model/custom_action.h"

#include <QStringList>
#include <QUrl>

#include <functional>
#include <optional>

namespace quorvel {

// What the application shell asks of the send flow. The flow's coordinator answers it;
// until one is connected, the shell offers nothing that would start a send.
class SendFlowPort {
public:
    virtual ~SendFlowPort() = default;

    // Runs an action to the usual destination from a trigger named by `source`
    // ("shortcut", "menu"), with no follow-up, stack, prompt, markup or send override.
    virtual void run(AppAction action, const QString& source) = 0;
    // Runs a workflow to the usual destination.
    virtual void runWorkflow(const CustomAction& workflow, const QString& source) = 0;
    // A link of the application's own scheme as it arrived; the flow reads it and decides
    // the rest.
    virtual void handleLink(const QString& link) = 0;

    virtual bool isRecording() const = 0;
    virtual std::optional<AppAction> listeningKind() const = 0;
    // Called whenever a recording or a listening session starts or ends.
    virtual void setOnStateChange(std::function<void()> hook) = 0;
    // Files of the handoffs folder a send still holds; the pruning leaves them.
    virtual QStringList pathsInUse() const = 0;
};

} // namespace quorvel
