#pragma once

#include "app/launch_sequence.h"

#include <QFuture>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvel {

class AgentRegistry;
class AgentTargets;
class ConcealedTexts;
class FeedbackWindow;
class History;
class HubWindow;
class MainMenu;
class HoldToDictate;
class HotkeyCenter;
class WorkflowsPageMaker;
class JsonPoster;
class MouseTrigger;
class DropdownList;
class OnboardingWindow;
class Platform;
class Preferences;
class SendFlowHost;
class SendFlowPort;
class LinkHandling;
class SendParts;
class SettingsEffects;
class ShortcutRecorder;
class SettingsPages;
class SingleCopy;
class ThumbnailCache;
class TrayItem;
enum class SettingsTab;
class UpdatePanelHost;
class Updates;
class UsageNotes;
class UsageSender;
namespace feedback {
class FeedbackSender;
}

// The composition root: makes the one instance of every long-lived service over the
// platform, connects the hooks the lower parts expose and starts them in order.
class ApplicationShell : public QObject, public LaunchSteps {
    Q_OBJECT
public:
    struct Start {
        SingleCopy& singleCopy;
        QStringList arguments; // this start's own, without the program
        // Made only once this copy knows it is the only one.
        std::function<std::unique_ptr<Platform>()> makePlatform;
        // None: the shell makes the application's own send flow over its services.
        SendFlowPort* flow = nullptr;
        // Starts the first copy apart from this process, for a start with a link while
        // none runs: whoever opened the link gets its answer at once. None: this process
        // becomes the first copy.
        std::function<bool()> startFirstCopy = {};
    };

    explicit ApplicationShell(Start start, QObject* parent = nullptr);
    ~ApplicationShell() override;

    // Runs the launch sequence; false when this copy is to end at once.
    bool launch();
    // The exit code of a copy that ended at once: 1 when the running copy could not be
    // reached (the reason is on the error output), else 0.
    int endCode() const { return runningCopyUnreachable ? 1 : 0; }

    // Hands the first link of the scheme among `arguments` to the send flow; false when
    // there is none.
    bool handleArguments(const QStringList& arguments);
    // A later start handed its arguments over: their link, else the main window on Home
    // when no window of this application is on screen.
    void reopen(const QStringList& arguments);

    Platform& platform() const { return *ownPlatform; }
    Preferences& preferences() const { return *ownPreferences; }
    HotkeyCenter& hotkeys() const { return *ownHotkeys; }
    History& history() const { return *ownHistory; }
    TrayItem* trayItem() const { return ownTrayItem.get(); }
    HubWindow& hubWindow() const { return *hub; }
    // The setup window; the Help page's "Run the setup again" calls its `show` with a restart.
    OnboardingWindow& setupWindow() const { return *setup; }
    // The application's own send flow; none when the start named another.
    SendFlowHost* sendFlowHost() const { return ownSendFlow.get(); }
    const MainMenu* mainMenu() const { return ownMainMenu.get(); }
    Updates& updates() const { return *ownUpdates; }
    FeedbackWindow& feedbackWindow() const { return *ownFeedbackWindow; }
    int warmUpCount() const { return warmUps; }

    // LaunchSteps
    bool isTestRun() override;
    bool forwardToRunningCopy() override;
    void quit() override;
    void makeServices() override;
    void registerFonts() override;
    void installMainMenu() override;
    void startPruning() override;
    void startAgentRegistry() override;
    void makeTrayItem() override;
    void connectShortcuts() override;
    void refreshInputTriggers() override;
    void startUpdates() override;
    void startUsageNotes() override;
    void scheduleWarmUp() override;
    void applyLook() override;
    void handleOwnArguments() override;
    void openSetupUnlessFinished() override;

    // Under the test runner the sequence stops at once; a test of the sequence itself
    // runs it as a real start does.
    void ignoreTestRun() { testRunIgnored = true; }

private:
    void prune();
    void warmUp();
    void tellStorageFailed();
    void makeSendFlow();
    void makeUpdates();
    void makeSetupWindow();
    void makeReporting();
    void connectHub();
    void giveSettingsPagesTheirCards();
    QWidget* makePage(SettingsTab tab);
    QWidget* makeHomePage();
    QWidget* makeShortcutsPage();
    QWidget* makeWorkflowsPage();

    Start start;
    bool runningCopyUnreachable = false;
    SendFlowPort* flow = nullptr;
    bool testRunIgnored = false;
    bool storageFailureShown = false;
    int warmUps = 0;
    QFuture<void> textRecognitionWarmUp;
    std::unique_ptr<Platform> ownPlatform;
    std::unique_ptr<Preferences> ownPreferences;
    std::unique_ptr<SettingsEffects> effects;
    std::unique_ptr<UsageNotes> usageNotes;
    std::unique_ptr<ConcealedTexts> concealedTexts;
    std::unique_ptr<History> ownHistory;
    std::unique_ptr<AgentTargets> targets;
    std::unique_ptr<AgentRegistry> registry;
    std::unique_ptr<HotkeyCenter> ownHotkeys;
    std::unique_ptr<ShortcutRecorder> recorder; // every shortcut field records through it
    std::unique_ptr<MouseTrigger> mouseTrigger;
    std::unique_ptr<HoldToDictate> holdToDictate;
    std::unique_ptr<ThumbnailCache> thumbnails; // outlives the pages that show them
    // The main window's popup lists, drawn in its look; they outlive the pages that use them.
    std::unique_ptr<DropdownList> hubDropdowns;
    // The pages it makes live in the hub's window, so it goes after the hub.
    std::unique_ptr<WorkflowsPageMaker> workflowsPages;
    std::unique_ptr<SettingsPages> settingsPages; // outlives the pages it made
    std::unique_ptr<HubWindow> hub;
    std::unique_ptr<DropdownList> setupDropdowns;
    std::unique_ptr<OnboardingWindow> setup;
    std::unique_ptr<SendFlowHost> ownSendFlow;
    std::unique_ptr<SendParts> sendParts;
    std::unique_ptr<LinkHandling> linkHandling;
    std::unique_ptr<MainMenu> ownMainMenu;
    std::unique_ptr<TrayItem> ownTrayItem;
    // The panel shows the driver's model, so it goes first.
    std::unique_ptr<Updates> ownUpdates;
    std::unique_ptr<UpdatePanelHost> updatePanel;
    // Made after the notes, the flow and the history they report on, so they go first.
    std::unique_ptr<JsonPoster> poster;
    std::unique_ptr<UsageSender> usageSender;
    std::unique_ptr<feedback::FeedbackSender> feedbackSender;
    std::unique_ptr<FeedbackWindow> ownFeedbackWindow;
};

} // namespace quorvel
