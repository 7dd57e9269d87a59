#pragma once

#include "flow/handoff_report.h"
#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"
#include "platform/workspace.h"

#include <QList>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class PaletteModel;
class PickerModel;

// How the preview of a capture opens.
struct PreviewOpening {
    std::optional<AgentTarget> target; // none: the user picks where it goes
    bool toFolder = false; // the folder is chosen
    // Outside input started the send: the user confirms it here, and its paste never
    // presses Return.
    bool fromOutside = false;

    // The preview of a send the user started, headed for `target`.
    static PreviewOpening headedFor(std::optional<AgentTarget> target)
    {
        PreviewOpening opening;
        opening.target = std::move(target);
        return opening;
    }
};

// The steps a routed capture can go on to. The flow connects the ones it runs itself (the
// hand-off and its outcome); the parts that own a panel or a step (the after-capture bar,
// markup, the stack, the spoken follow-up, the quick picker, the preview, the folder)
// connect theirs. A step that is not connected is reported in the log and drops the send.
struct RouteSteps {
    using Source = std::optional<RunningApplication>;

    std::function<void(const Payload&, std::shared_ptr<PaletteModel> model, const Source&)> showAfterCaptureBar;
    // Opens the editor; `cancel` runs when the user drops the capture, `done` with the
    // marked-up picture.
    std::function<void(const Payload&, const Source&, std::function<void()> cancel,
                       std::function<void(const Payload&)> done)>
        showMarkup;
    std::function<void(const Payload&)> pushOnStack;
    std::function<void(const Payload&, const Source&, bool stacking)> askFollowUp;
    // No model: the picker of every agent, built by the host.
    std::function<void(const Payload&, const Source&, std::shared_ptr<PickerModel> model)> showQuickPicker;
    std::function<void(const Payload&, const PreviewOpening&, const Source&)> showPreview;
    std::function<void(const QList<Payload>& items, const Source&, bool skipChooser)> saveToFolder;
    // Starts the paste into the target's message box; the report ends in `showHandoffOutcome`.
    std::function<void(const Payload&, const std::optional<AgentTarget>&, const Source&, bool send)> handOff;
    // Shows the result panel and writes the history entry and the usage note of a send.
    std::function<void(const HandoffReport&)> showHandoffOutcome;
};

} // namespace quorvel
