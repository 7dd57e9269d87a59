#include "flow/link_handling.h"

#include "flow/flow.h"
#include "flow/link_destinations.h"
#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "platform/workspace.h"

#include <QMetaObject>

#include <memory>

namespace quorvel {

namespace {

std::optional<SendChoice> destinationWord(const QString& to)
{
    const QString word = to.toLower();
    if (word == QLatin1String("clipboard"))
        return SendChoice{SendChoice::Clipboard{}};
    if (word == QLatin1String("choose") || word == QLatin1String("ask"))
        return SendChoice{SendChoice::Choose{}};
    if (word == QLatin1String("folder"))
        return SendChoice{SendChoice::Folder{}};
    return std::nullopt;
}

} // namespace

LinkHandling::LinkHandling(Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
{
}

void LinkHandling::handle(const QString& link)
{
    if (link.size() > maxLinkLength)
        return showLinkTooLong();
    if (const auto request = parseLink(link))
        handle(*request);
    else
        qInfo("A link that is not one of ours was dropped");
}

bool LinkHandling::takesContentUnasked(AppAction action)
{
    switch (action) {
    case AppAction::fullScreen:
    case AppAction::clipboard:
    case AppAction::selection:
    case AppAction::selectionWithLink:
    case AppAction::page:
    case AppAction::repeatLast:
        return true;
    default:
        return false;
    }
}

void LinkHandling::handle(const LinkRequest& request)
{
    if (!services.preferences.allowLinks())
        return showLinksTurnedOff();
    if (services.flow.refuseWhileConfirmationWaits())
        return;
    // A repeat goes where the last send went, whatever the link names.
    if (!request.to || request.action == AppAction::repeatLast)
        return start(request, SendChoice{});
    if (const auto word = destinationWord(*request.to))
        return start(request, *word);
    QList<AgentTarget> apps = services.registry.sendableTargets();
    apps.append(services.registry.otherOpenApps());
    if (const auto app = findAppNamed(*request.to, apps))
        return start(request, SendChoice{SendChoice::Agent{*app}});
    lookUpChatTab(request);
}

void LinkHandling::showLinksTurnedOff()
{
    Flow& flow = services.flow;
    flow.closeResult();
    ResultView::Fields fields;
    fields.title = QStringLiteral("Links are turned off");
    fields.message = QStringLiteral("Turn on links in Settings › Shortcuts to start Quorvel this way.");
    fields.isProblem = true;
    fields.actions.append(ResultAction{QUuid::createUuid(), QStringLiteral("Settings"), [self = QPointer(this)] {
                                           if (!self)
                                               return;
                                           self->services.flow.closeResult();
                                           if (self->services.openShortcutSettings)
                                               self->services.openShortcutSettings();
                                       }});
    flow.presentResult(std::move(fields));
}

void LinkHandling::showLinkTooLong()
{
    services.flow.showResult(QStringLiteral("That link is too long"),
                             QStringLiteral("Quorvel did nothing with it. Ask a shorter question."));
}

// Browsers are asked off the main thread, all of them within one bound, so a name that
// matches nothing never freezes the application; a late answer counts as no tabs.
void LinkHandling::lookUpChatTab(const LinkRequest& request)
{
    const quint64 lookup = ++lookups;
    struct Answer {
        bool given = false;
    };
    auto answer = std::make_shared<Answer>();
    const auto finish = [self = QPointer(this), lookup, answer, request](const QList<AgentTarget>& tabs) {
        if (!self || answer->given || lookup != self->lookups)
            return;
        answer->given = true;
        const auto browserName = [&workspace = self->services.workspace](const QString& bundleID) {
            for (const RunningApplication& app : workspace.runningApplications())
                if (app.bundleIdentifier == bundleID && !app.localizedName.isEmpty())
                    return app.localizedName;
            return bundleID;
        };
        if (const auto tab = findChatTabNamed(*request.to, tabs, browserName))
            self->start(request, SendChoice{SendChoice::Agent{*tab}});
        else
            self->showNoAppCalled(*request.to);
    };
    services.scheduler.after(chatTabsBound, this, [finish] { finish({}); });
    if (!services.chatTabs || !services.background)
        return finish({});
    services.background([chatTabs = services.chatTabs, self = QPointer(this), finish] {
        QList<AgentTarget> tabs = chatTabs();
        QMetaObject::invokeMethod(
            self, [finish, tabs = std::move(tabs)] { finish(tabs); }, Qt::QueuedConnection);
    });
}

void LinkHandling::showNoAppCalled(const QString& name)
{
    services.flow.showResult(QStringLiteral("No app called “%1”").arg(shownLinkName(name)),
                             QStringLiteral("Use a name from Settings › Apps, like Claude or ChatGPT. "
                                            "An AI chat open in the browser can be named too, like claude.ai."));
}

void LinkHandling::start(const LinkRequest& request, const SendChoice& choice)
{
    const auto current = services.workspace.currentApplication();
    const auto front = services.workspace.frontmostApplication();
    const bool inFront = front && front->processIdentifier == current.processIdentifier;
    const auto& previous = services.registry.lastOtherApp();
    if (!inFront || request.action == AppAction::palette || !previous)
        return runNow(request, choice);
    if (!previous->isTerminated)
        services.workspace.activate(*previous);
    services.scheduler.after(runDelay, this, [this, request, choice] { runNow(request, choice); });
}

void LinkHandling::runNow(const LinkRequest& request, const SendChoice& choice)
{
    // The preview may have come up while the chat tabs were read or the pause ran.
    if (services.flow.refuseWhileConfirmationWaits())
        return;
    RunRequest run;
    run.action = request.action;
    run.choice = choice;
    run.voice = request.voice;
    run.prompt = request.ask;
    run.source = QStringLiteral("link");
    // Whatever the after-paste setting says, outside input never presses Return.
    run.send = false;
    run.confirmBeforeSending = takesContentUnasked(request.action);
    services.flow.run(run);
}

} // namespace quorvel
