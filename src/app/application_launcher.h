#pragma once

#include "platform/scheduler.h"
#include "platform/workspace.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel {

// Starts installed applications for the paste engine and reports the running application
// that came of each start, once the workspace has seen it appear.
class ApplicationLauncher : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<RunningApplication>, QString error)>;

    // Long enough for a browser's cold start; a start that shows nothing by then is lost.
    static constexpr std::chrono::seconds startTimeout{15};

    ApplicationLauncher(Workspace& workspace, Scheduler& scheduler, QObject* parent = nullptr);

    // `done` runs exactly once: with the started application, or none and the reason.
    void open(const QString& bundleIdentifier, Done done);

private:
    Workspace& workspace;
    Scheduler& scheduler;
};

} // namespace quorvel
