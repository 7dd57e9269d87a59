#pragma once

#include "model/agents/agent_target.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AgentRegistry;
class Defaults;

// What the quick picker offers for one capture: the numbered destinations (agents, then
// the AI chats open in browser tabs), the other open applications and maybe the folder.
// Shared by the picker's view and its host; main thread.
class PickerModel : public QObject {
    Q_OBJECT
public:
    static constexpr int maxAgents = 9;
    static constexpr int maxOthers = 8;

    // Runs work off the main thread.
    using Background = std::function<void(std::function<void()> work)>;
    // The browser tabs that show an AI chat; blocks, so it runs in the background.
    using ChatTabReader = std::function<QList<AgentTarget>()>;

    // Over given targets: no other applications, no folder, the first row highlighted.
    PickerModel(QList<AgentTarget> agents, std::optional<QString> lastID, std::optional<QString> hereID);

    // For a capture: every destination the registry knows, the usual one highlighted, and
    // the chat tabs on their way.
    static std::shared_ptr<PickerModel> forCapture(const AgentRegistry& registry, const Defaults& defaults,
                                                   ChatTabReader chatTabs, Background background = {});

    // Appends the chat tabs once they are read; a result that comes after the model is gone
    // is dropped.
    void addChatTabs(ChatTabReader chatTabs, Background background = {});

    int index() const { return highlighted; }
    void setIndex(int row);
    const QList<AgentTarget>& agents() const { return numbered; }

    QList<AgentTarget> others;
    std::optional<QString> lastID; // gets "Last used"
    std::optional<QString> hereID; // the application the user is in: "You're in it"
    bool hasFolder = false; // the host offers the folder row
    std::function<void()> onChange; // the agents grew

    // The agent and application rows, without the folder row.
    int targetCount() const { return int(numbered.size() + others.size()); }
    // The index of the last row, the folder row counted when there is one.
    int lastRow() const { return targetCount() - (hasFolder ? 0 : 1); }
    bool isFolderRow(int row) const { return hasFolder && row == targetCount(); }
    // The target of an agent or application row.
    std::optional<AgentTarget> target(int row) const;

    // `agents` followed by `tabs`, cut to the first nine.
    static QList<AgentTarget> withTabs(QList<AgentTarget> agents, const QList<AgentTarget>& tabs);

Q_SIGNALS:
    void indexChanged();
    void agentsChanged();

private:
    int highlighted = 0;
    QList<AgentTarget> numbered;
};

} // namespace quorvel
