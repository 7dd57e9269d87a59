#pragma once

#include "flow/route_steps.h"
#include "model/payloads/payload.h"
#include "model/send_choice.h"
#include "sendlist/bar/after_choice.h"

#include <QObject>
#include <QRectF>

#include <functional>
#include <memory>
#include <optional>
#include <variant>

class QKeyEvent;

namespace quorvel {

class ConcealedTexts;
class DropdownList;
class Flow;
class PaletteModel;
class Platform;
class Preferences;
class TipCenter;
class UsageNotes;

// What the bar says about the capture under its title: nothing for a picture, the file's
// name, the number of files, the text (or that it is hidden), the page.
std::optional<QString> barSummary(const Payload& payload, const std::function<bool(const QString&)>& isPrivate);

// What the bar's keys read of its model.
struct BarKeyState {
    bool canChooseTarget = false;
    bool canAddVoice = false;
    bool canStack = false;
    bool canAsk = false;
    bool canMarkUp = false;
    bool clipboardStop = false;
    int stopIndex = 0;
    int stopCount = 0;
    int promptCount = 0;
};
BarKeyState barKeyState(const PaletteModel& model, bool canMarkUp);

// One key press on the bar: `typed` is what it typed with its modifiers, `label` the key's
// lower-cased label without them.
struct BarKeyPress {
    quint16 keyCode = 0;
    std::optional<QString> typed;
    std::optional<QString> label;
    std::optional<int> digit;
    bool shift = false;
};

namespace BarKey {
struct Pass { }; // the key goes on to the bar's view
struct Swallow { };
struct Choose {
    AfterChoice choice;
};
struct MoveStop {
    int index;
};
struct TogglePrompt {
    int index;
};
using Effect = std::variant<Pass, Swallow, Choose, MoveStop, TogglePrompt>;
} // namespace BarKey

BarKey::Effect afterBarKeyEffect(const BarKeyPress& press, const BarKeyState& state);

// Where the bar's send and spoken-comment choices go, by the selected stop; the clipboard
// is decided before this is asked.
SendChoice barDestination(const PaletteModel& model);

// The bar after a capture: shows it beside the captured area, reads its keys and carries
// out the user's choice through the flow.
class AfterCaptureBar final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Flow& flow;
        Platform& platform;
        Preferences& preferences;
        UsageNotes& usage;
        TipCenter& tips;
        const ConcealedTexts& concealed;
    };
    // Operations of the Send list, connected by the shell.
    struct Hooks {
        std::function<void()> openSendList;
        std::function<void(const SendChoice& choice, bool voice, const std::optional<QString>& text)> speakAboutStack;
    };
    using Source = RouteSteps::Source;

    AfterCaptureBar(Services services, Hooks hooks, QObject* parent = nullptr);
    ~AfterCaptureBar() override;

    // Shows the bar for the capture; `area` is where it was taken, else the one the capture
    // left in the send's routing.
    void show(const Payload& payload, std::shared_ptr<PaletteModel> model, const Source& source,
              std::optional<QRectF> area);
    // The bar's key monitor; true when the key was used and is swallowed.
    bool keyDown(const QKeyEvent& event, PaletteModel& model, bool canMarkUp,
                 const std::function<void(AfterChoice)>& onChoice);
    void handleChoice(AfterChoice choice, const std::shared_ptr<PaletteModel>& model, const Payload& payload,
                      const Source& source, const std::optional<QRectF>& area);

private:
    void sendOrSpeak(bool voice, PaletteModel& model, const Payload& payload, const Source& source);

    Services services;
    Hooks hooks;
    std::unique_ptr<DropdownList> lists;
};

} // namespace quorvel
