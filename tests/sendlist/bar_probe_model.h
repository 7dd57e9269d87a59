#pragma once

// The send's model that the probes showing the bar after a capture draw: the agents and
// settings come from a simulated desktop where two agents are running.

#include "capture/concealed_texts.h"
#include "delivery/save_folder.h"
#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "platform/sim/sim_desktop.h"
#include "sendlist/palette_model.h"

#include <memory>

namespace quorvel {

struct BarProbeModel {
    BarProbeModel()
    {
        settings.apps().launch(QStringLiteral("com.openai.chat"), QStringLiteral("ChatGPT"));
        settings.apps().launch(QStringLiteral("com.anthropic.claudefordesktop"), QStringLiteral("Claude"));
        settings.defaults().set(QStringLiteral("lastAgentID"), QStringLiteral("com.openai.chat"));
        registry.start();
        PaletteModel::Readers readers;
        readers.inBackground = [](std::function<void()> work) { work(); };
        readers.selectedText = [](const std::optional<RunningApplication>&) { return std::nullopt; };
        readers.clipboardSummary = [] { return PaletteModel::Readers::ClipboardRead([] { return std::nullopt; }); };
        readers.listWindows = [](const RunningApplication&) { return QList<AppWindow>(); };
        readers.focusedWindow = [](const RunningApplication&) { return std::nullopt; };
        model = PaletteModel::make({preferences, settings.defaults(), registry, targets, concealed, folder, readers},
                                   std::nullopt, 0);
    }

    sim::SimDesktop settings;
    Preferences preferences{settings.defaults(), settings.appearance()};
    AgentTargets targets{settings.workspace()};
    AgentRegistry registry{settings.workspace(), settings.defaults(), preferences, targets};
    ConcealedTexts concealed;
    SaveFolder folder{settings.defaults(),
                      [](const FolderPickerRequest&, std::function<void(std::optional<QString>)>) {}};
    std::shared_ptr<PaletteModel> model;
};

} // namespace quorvel
