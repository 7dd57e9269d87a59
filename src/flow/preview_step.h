#pragma once

#include "flow/route_steps.h"
#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class ConcealedTexts;
class DropdownList;
class Flow;
class Platform;
class Preferences;
class PreviewModel;
class SaveFolder;
class TipCenter;
class VideoPlayers;

// Whether a key pressed in the preview of a movie plays or pauses it: Space with none of
// Ctrl, Alt and Super held (those belong to shortcuts).
bool previewSpaceToggles(int key, Qt::KeyboardModifiers modifiers);

// The preview step of a send: the capture shown before it goes, with its destination to
// choose, and what each of its buttons does. It connects itself as the flow's preview and
// lives as long as the flow. Main thread.
class PreviewStep final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Flow& flow;
        Platform& platform;
        Preferences& preferences;
        AgentRegistry& registry;
        AgentTargets& targets;
        TipCenter& tips;
        SaveFolder& folder;
        VideoPlayers& players;
        const ConcealedTexts& concealed;
        // Runs blocking work (reading a movie) off the main thread.
        std::function<void(std::function<void()>)> inBackground;
    };

    explicit PreviewStep(Services services, QObject* parent = nullptr);
    ~PreviewStep() override;

    // Shows the preview of `payload`, opened as `opening` says.
    void show(const Payload& payload, const PreviewOpening& opening, const RouteSteps::Source& source);
    // Closes the preview with its key watcher and player; the capture stays with its caller.
    void dismiss();
    // The model of the preview on screen, none while none is shown.
    PreviewModel* model() const;

private:
    struct Session;
    void paste(const std::optional<AgentTarget>& target, const Payload& payload, bool send);
    void save(const Payload& payload);
    void markUp();
    void copy(const Payload& payload);
    void drop();

    Services services;
    std::unique_ptr<DropdownList> lists;
    std::shared_ptr<Session> current;
};

} // namespace quorvel
