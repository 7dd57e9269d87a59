#pragma once

#include "model/agents/agent_target.h"
#include "onboarding/setup_context.h"

#include <QList>
#include <QStringList>
#include <QWidget>

class QLabel;
class QVBoxLayout;

namespace quorvel {

class AiApps;
class OptionRow;
class Split;

// The agents the step lists: every agent the registry knows (built in, found, then the
// user's own), in that order, that is installed or running.
QList<AgentTarget> foundAgents(const AgentRegistry& registry, const AgentTargets& targets);
// The found agents that are on, in the same order: the ones the art shows.
QList<AgentTarget> enabledFoundAgents(const AgentRegistry& registry, const AgentTargets& targets);

// The third step: the found agents each with a check, "Terminals too", and beside them how
// a send finds its destination. It keeps no state: the registry and the settings hold it,
// and every change of them is shown at once.
class AgentStep final : public QWidget {
    Q_OBJECT
public:
    explicit AgentStep(const SetupContext& context, QWidget* parent = nullptr);

    Split& frame() const { return *split; }
    // The row of an agent by its bundle identifier; none when it is not listed.
    OptionRow* agentRow(const QString& bundleID) const;
    OptionRow* terminalsRow() const { return terminals; }
    // The names under the icons of the art's grid, in order; empty while the art is the
    // picker preview.
    QStringList gridNames() const;
    // Whether the note that no agent was found shows.
    bool showsNoAgentsNote() const;
    // What is offered while no agent is found: asking where each send goes (a chat in a
    // browser tab is then one of the choices), and adding any application by its name.
    OptionRow* askWhereRow() const { return askWhere; }
    OptionRow* addAppRow() const { return addApp; }

private:
    void showAgents();
    void offerWithoutAgents();
    void showArt();
    QWidget* makeGrid();

    Preferences& preferences;
    AgentRegistry& registry;
    AgentTargets& targets;
    bool reduceMotion;
    std::function<QWidget*(const Payload&)> pickerPreview;
    Split* split;
    QVBoxLayout* list;
    QList<QPair<QString, OptionRow*>> rows;
    QLabel* noAgents = nullptr;
    OptionRow* askWhere = nullptr;
    OptionRow* addApp = nullptr;
    std::function<void(std::function<void(std::optional<QString>)>)> chooseApplication;
    AiApps* ownApps;
    OptionRow* terminals;
    QVBoxLayout* art;
    QStringList shownGrid;
};

} // namespace quorvel
