#pragma once

#include "model/payloads/payload.h"
#include "model/send_choice.h"
#include "platform/workspace.h"
#include "review/stack/stack_model.h"

#include <QList>
#include <QObject>

#include <functional>
#include <optional>

namespace quorvel {

class ConcealedTexts;
class Flow;
class HotkeyCenter;
class Platform;
class Preferences;
class TipCenter;

// The items of a stack as one message: pictures, videos and files in their order, then one
// closing text of every stacked text and page, in stacking order, with the note under them.
QList<Payload> mergeStackItems(const QList<Payload>& items, const std::optional<QString>& note);

// The items waiting to be sent together and their panel at the right edge of the screen.
// The flow keeps the items; this keeps the panel's model equal to them and carries out
// what the panel and the sends ask of the stack. Main thread only.
class WaitingStack final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Flow& flow;
        Platform& platform;
        Preferences& preferences;
        const HotkeyCenter& hotkeys;
        TipCenter& tips;
        const ConcealedTexts& concealed;
    };

    explicit WaitingStack(Services services, QObject* parent = nullptr);
    ~WaitingStack() override;

    // Sends everything waiting to `choice`, after a spoken note when `voice` is set; the
    // Send list's operation, connected by the shell.
    std::function<void(const SendChoice& choice, bool voice, const std::optional<QString>& text)> speakAboutStack;

    // Adds a capture, says so with a sound and brings the panel back to its place.
    void push(const Payload& payload);
    // Empties the stack and takes the panel down; with `removeFiles`, the recordings the
    // application made for them go too.
    void discard(bool removeFiles);
    // The stack changed in place: the panel follows it.
    void changed();
    // Sends the items as one message to `choice`: the text under everything and the spoken
    // words form the note under the items.
    void send(const std::optional<QString>& words, const std::optional<QString>& text, const QList<Payload>& items,
              const SendChoice& choice, const std::optional<RunningApplication>& source);

    // The panel's buttons.
    void sendFromPanel();
    void clearFromPanel();
    void hidePanel();

    const StackModel& model() const { return panelModel; }

private:
    void showPanel();

    Services services;
    StackModel panelModel; // what the panel shows: always the flow's stack
};

} // namespace quorvel
