#pragma once

#include "app/send_flow_port.h"

#include <QStringList>

namespace quorvel::test {

// Records what the shell asks of the send flow, as "run screenshot shortcut".
class FakeSendFlow : public SendFlowPort {
public:
    void run(AppAction action, const QString& source) override
    {
        calls.append(QStringLiteral("run %1 %2").arg(rawValue(action), source));
    }
    void runWorkflow(const CustomAction& workflow, const QString& source) override
    {
        calls.append(QStringLiteral("workflow %1 %2").arg(workflow.name, source));
    }
    void handleLink(const QString& link) override { calls.append(QStringLiteral("link ") + link); }
    bool isRecording() const override { return recording; }
    std::optional<AppAction> listeningKind() const override { return listening; }
    void setOnStateChange(std::function<void()> hook) override { onStateChange = std::move(hook); }
    QStringList pathsInUse() const override { return inUse; }

    QStringList calls;
    bool recording = false;
    std::optional<AppAction> listening;
    std::function<void()> onStateChange;
    QStringList inUse;
};

} // namespace quorvel::test
