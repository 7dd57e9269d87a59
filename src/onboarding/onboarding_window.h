#pragma once

#include "onboarding/onboarding_model.h"
#include "onboarding/setup_context.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class DropdownList;
class HotkeyCenter;
class KeyboardLayout;
class OnboardingView;
class Scheduler;
class Screens;
class ShortcutRecorder;

// The single owner of the setup window. The window is kept while it is closed, so that
// showing it again in the same run returns to the same step; finishing the setup or
// starting it over drops it.
class OnboardingWindow final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Defaults& defaults;
        Preferences& preferences;
        HotkeyCenter& hotkeys;
        const KeyboardLayout& keyboardLayout;
        const Permissions& permissions;
        Scheduler& scheduler;
        AgentRegistry* agents = nullptr; // the agent step lists and switches them
        AgentTargets* agentTargets = nullptr;
        DropdownList* dropdowns = nullptr; // the look step's lists open in it
        Screens* screens = nullptr;
        Permissions* permissionRequests = nullptr; // the permissions step's Allow
        ShortcutRecorder* recorder = nullptr; // the practice step's shortcut row records through it
    };
    struct Hooks {
        UsageTracker track;
        PracticeHooks practice;
        std::function<void()> showHome; // the main window on its Home page
        // The usage label of the usual target's name; none when there is no usual target.
        std::function<std::optional<QString>()> usualAgentLabel;
        std::function<bool()> reduceMotion; // the desktop's setting, read when a step is made
        std::function<QWidget*(const Payload&)> pickerPreview; // see SetupContext
        SetupContext::Practice practiceLinks; // see SetupContext
        std::function<AccessibilityBusProblem()> accessibilityProblem; // see SetupContext
        // see SetupContext
        std::function<void(std::function<void(std::optional<QString> bundleID)> done)> chooseApplication;
    };

    enum class Start { resume, restart };

    OnboardingWindow(Services services, Hooks hooks, QObject* parent = nullptr);
    ~OnboardingWindow() override;

    // Opens the setup, or brings the open one to the front. `restart` forgets the saved
    // step and the finished mark and opens a new setup at the first step.
    void show(Start start = Start::resume);
    // Ends the setup: notes it, marks it finished and opens the main window.
    void finish();

    QWidget* window() const { return setupWindow; }
    OnboardingModel* model() const { return currentModel; }
    bool isVisible() const { return setupWindow && setupWindow->isVisible(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void makeWindow();
    void drop();
    void onClose();

    Services services;
    Hooks hooks;
    QPointer<QWidget> setupWindow;
    QPointer<OnboardingModel> currentModel;
};

} // namespace quorvel
