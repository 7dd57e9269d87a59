#include "delivery/input_finder.h"

#include "model/agents/running_apps.h"
#include "platform/background_queue.h"

#include <chrono>

namespace quorvel::InputFinder {

namespace {

using namespace std::chrono_literals;

constexpr auto preparationTimeout = 300ms;

} // namespace

void prepareApp(Accessibility& accessibility, const Workspace& workspace, const RunningApplication& application)
{
    if (!accessibility.isProcessTrusted() || isSameApp(application, workspace.currentApplication()))
        return;
    const qint32 processIdentifier = application.processIdentifier;
    runInBackground(QualityOfService::utility, [&accessibility, processIdentifier] {
        const AXElement element = accessibility.applicationElement(processIdentifier);
        Accessibility::setMessagingTimeout(element, preparationTimeout);
        // Browsers and web-view applications build their tree only when asked this way.
        accessibility.setAttribute(element, QStringLiteral("AXManualAccessibility"), true);
    });
}

} // namespace quorvel::InputFinder
