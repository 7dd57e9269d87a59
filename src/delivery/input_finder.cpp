#include "input_finder.h"

#include "platform/background_queue.h"

#include <chrono>

namespace quorvel::InputFinder {

namespace {

using namespace std::chrono_literals;

constexpr auto preparationTimeout = 300ms;

bool isThisApplication(const RunningApplication& application, const Workspace& workspace)
{
    const RunningApplication self = workspace.currentApplication();
    if (application.processIdentifier > 0 && self.processIdentifier > 0)
        return application.processIdentifier == self.processIdentifier;
    return !application.bundleIdentifier.isEmpty() && application.bundleIdentifier == self.bundleIdentifier;
}

} // namespace

void prepareApp(Accessibility& accessibility, const Workspace& workspace,
                const RunningApplication& application)
{
    if (!accessibility.isProcessTrusted() || isThisApplication(application, workspace))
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
