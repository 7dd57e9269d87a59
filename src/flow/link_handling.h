#pragma once

#include "flow/link_grammar.h"
#include "model/agents/agent_target.h"
#include "model/send_choice.h"
#include "platform/scheduler.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel {

class AgentRegistry;
class Flow;
class Preferences;
class Workspace;

// Acts on links of the application's own scheme and on the command line's sends, which
// arrive as such links. Outside input cannot act for the user: such a send never
// presses Return, an action that takes content without the user's own gesture is
// confirmed in the preview before it goes anywhere, and while such a preview waits for
// the user, another link is refused.
class LinkHandling : public QObject {
public:
    // How long the browsers together may take to list their chat tabs; later counts as none.
    static constexpr std::chrono::milliseconds chatTabsBound{2000};
    // The pause between handing the focus back and running the link's action.
    static constexpr std::chrono::milliseconds runDelay{300};

    struct Services {
        Flow& flow;
        Preferences& preferences;
        AgentRegistry& registry;
        Workspace& workspace;
        Scheduler& scheduler;
        // The chat tabs of the running browsers; blocks while the browsers answer.
        std::function<QList<AgentTarget>()> chatTabs;
        // Runs work off the main thread.
        std::function<void(std::function<void()>)> background;
        // Opens the main window on its Shortcuts page.
        std::function<void()> openShortcutSettings;
    };

    explicit LinkHandling(Services services, QObject* parent = nullptr);

    // A link as it arrived. One longer than any link is refused with a word; one that is
    // not a link of ours at all is dropped without one.
    void handle(const QString& link);
    void handle(const LinkRequest& request);

    // Whether a link-started `action` takes content the user did not point at now.
    static bool takesContentUnasked(AppAction action);

private:
    void showLinksTurnedOff();
    void showLinkTooLong();
    void lookUpChatTab(const LinkRequest& request);
    void showNoAppCalled(const QString& name);
    void start(const LinkRequest& request, const SendChoice& choice);
    void runNow(const LinkRequest& request, const SendChoice& choice);

    Services services;
    quint64 lookups = 0; // the newest chat-tab lookup; older answers are dropped
};

} // namespace quorvel
