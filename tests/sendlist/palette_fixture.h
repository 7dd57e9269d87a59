#pragma once

#include "capture/concealed_texts.h"
#include "delivery/save_folder.h"
#include "model/agents/agent_registry.h"
#include "model/settings/preferences.h"
#include "sendlist/palette_model.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

namespace quorvel::test {

inline const QString chatGPT = QStringLiteral("com.openai.chat");
inline const QString claude = QStringLiteral("com.anthropic.claudefordesktop");
inline const QString chrome = QStringLiteral("com.google.Chrome");

// A Send list model over the simulated desktop whose background reads run at once and
// answer what the test scripts; their results land on the next turn of the main loop.
class PaletteTest : public SimDesktopTest {
protected:
    PaletteTest()
    {
        targets.setWindowLister([this](const RunningApplication& app) { return windows.value(app.bundleIdentifier); });
    }

    // ChatGPT (the usual agent) and Claude running.
    void startAgents()
    {
        desktop.apps().launch(chatGPT, QStringLiteral("ChatGPT"));
        desktop.apps().launch(claude, QStringLiteral("Claude"));
        desktop.defaults().set(QStringLiteral("lastAgentID"), chatGPT);
        registry.start();
    }

    PaletteModel::Services services()
    {
        PaletteModel::Readers readers;
        readers.inBackground = [this](std::function<void()> work) {
            ++backgroundReads;
            work();
        };
        readers.selectedText = [this](const std::optional<RunningApplication>&) { return selection; };
        readers.clipboardSummary = [this] {
            return PaletteModel::Readers::ClipboardRead([this] { return clipboard; });
        };
        readers.listWindows = [this](const RunningApplication& app) { return windows.value(app.bundleIdentifier); };
        readers.focusedWindow = [this](const RunningApplication&) { return focused; };
        return {preferences, desktop.defaults(), registry, targets, concealed, saveFolder, readers};
    }

    std::shared_ptr<PaletteModel> make(const std::optional<RunningApplication>& source = std::nullopt, int stack = 0)
    {
        return PaletteModel::make(services(), source, stack);
    }

    static RunningApplication app(const QString& bundleID, const QString& name = QStringLiteral("App"))
    {
        return RunningApplication{bundleID, name, 4242, ActivationPolicy::regular, false, {}};
    }

    static void landResults() { QCoreApplication::sendPostedEvents(); }

    Preferences preferences{desktop.defaults(), desktop.appearance()};
    AgentTargets targets{desktop.workspace()};
    AgentRegistry registry{desktop.workspace(), desktop.defaults(), preferences, targets};
    ConcealedTexts concealed;
    std::optional<bool> chooserAnswer; // none: the chooser has not answered yet
    QTemporaryDir folders;
    SaveFolder saveFolder{desktop.defaults(),
                          [this](const FolderPickerRequest&, std::function<void(std::optional<QString>)> done) {
                              ++chooserOpened;
                              if (chooserAnswer)
                                  done(*chooserAnswer ? std::optional(folders.path()) : std::nullopt);
                          }};
    int chooserOpened = 0;
    int backgroundReads = 0;

    std::optional<QString> selection;
    std::optional<QString> clipboard;
    QHash<QString, QList<AppWindow>> windows;
    std::optional<AppWindow> focused;
};

} // namespace quorvel::test
