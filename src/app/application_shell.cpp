#include "app/application_shell.h"

#include "app/main_menu.h"
#include "app/send_flow_host.h"
#include "app/send_parts.h"
#include "app/single_copy.h"
#include "app/tray_item.h"
#include "capture/private_text.h"
#include "capture/text/text_recognition.h"
#include "delivery/browser_pages.h"
#include "delivery/window_listing.h"
#include "flow/flow.h"
#include "flow/link_grammar.h"
#include "flow/link_handling.h"
#include "hub/hub_window.h"
#include "input/hold_to_dictate.h"
#include "input/hotkey_center.h"
#include "input/mouse_trigger.h"
#include "input/settings_triggers.h"
#include "model/agents/agent_registry.h"
#include "model/agents/agent_target.h"
#include "model/history/history.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "model/settings/settings_effects.h"
#include "panels/bundled_fonts.h"
#include "platform/background_queue.h"
#include "platform/main_queue.h"
#include "platform/platform.h"
#include "platform/test_run.h"
#include "services/usage_notes.h"

#include <QApplication>
#include <QMenuBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace quorvel {

ApplicationShell::ApplicationShell(Start start, QObject* parent)
    : QObject(parent)
    , start(std::move(start))
{
}

ApplicationShell::~ApplicationShell()
{
    // The recognizer it loads belongs to the platform, which goes with this shell.
    textRecognitionWarmUp.waitForFinished();
    if (ownPlatform)
        ownPlatform->defaults().setOnWriteFailure({});
}

bool ApplicationShell::launch()
{
    runLaunchSequence(*this);
    return ownPlatform != nullptr;
}

bool ApplicationShell::isTestRun()
{
    return quorvel::isTestRun() && !testRunIgnored;
}

bool ApplicationShell::forwardToRunningCopy()
{
    return start.singleCopy.claim(start.arguments) == SingleCopy::Role::forwarded;
}

void ApplicationShell::quit()
{
    QApplication::quit();
}

void ApplicationShell::makeServices()
{
    ownPlatform = start.makePlatform();
    auto& platform = *ownPlatform;
    ownPreferences = std::make_unique<Preferences>(platform.defaults(), platform.appearance());
    effects = std::make_unique<SettingsEffects>(*ownPreferences, platform.appearance());
    usageNotes = std::make_unique<UsageNotes>(platform.scheduler());
    targets = std::make_unique<AgentTargets>(platform.workspace());
    targets->setWindowLister([&accessibility = platform.accessibility()](const RunningApplication& application) {
        return listWindows(accessibility, application);
    });
    registry = std::make_unique<AgentRegistry>(platform.workspace(), platform.defaults(), *ownPreferences, *targets);
    ownHotkeys = std::make_unique<HotkeyCenter>(HotkeyCenter::Services{platform.hotKeys(), *ownPreferences,
                                                                       platform.defaults(), platform.systemShortcuts(),
                                                                       platform.workspace(), platform.scheduler()});
    ownHotkeys->appNamer = [this](const QString& bundleID) { return targets->appName(bundleID); };
    mouseTrigger = std::make_unique<MouseTrigger>(platform.eventTaps(), platform.accessibility(), platform.screens());
    holdToDictate = std::make_unique<HoldToDictate>(platform.eventTaps(), platform.accessibility(), *ownPreferences,
                                                    platform.scheduler());

    concealedTexts = std::make_unique<ConcealedTexts>();
    History::Hooks historyHooks;
    historyHooks.isPrivateText = [concealed = concealedTexts.get()](const QString& text) {
        return concealed->contains(text) || looksPrivate(text);
    };
    historyHooks.handOverFiles = &Flow::handOverFiles;
    historyHooks.isRecording = [this] { return flow && flow->isRecording(); };
    ownHistory = std::make_unique<History>(History::historyFileURL().toLocalFile(), platform.scheduler(),
                                           platform.videoProbe(), *ownPreferences, historyHooks);
    connect(ownHistory.get(), &History::keepingFailed, this, &ApplicationShell::tellStorageFailed);
    // Called on the writing thread.
    platform.defaults().setOnWriteFailure([this] { performOnMainRunLoop(this, [this] { tellStorageFailed(); }); });

    SettingsEffects::Hooks hooks;
    hooks.track = [notes = usageNotes.get()](const QString& event, const QVariantMap& properties) {
        notes->track(event, properties);
    };
    hooks.clearUsageNotes = [notes = usageNotes.get()] { notes->clear(); };
    connectInputTriggers(hooks, *mouseTrigger, *holdToDictate, *ownHotkeys);
    effects->setHooks(hooks);

    // Every window takes its menu bar from the one main menu, made later in the sequence.
    hub = std::make_unique<HubWindow>([this](QWidget& window, QVBoxLayout& layout) {
        if (ownMainMenu)
            layout.setMenuBar(ownMainMenu->install(window));
    });
    makeSendFlow();
}

void ApplicationShell::makeSendFlow()
{
    if (start.flow) {
        flow = start.flow;
        return;
    }
    SendFlowHost::Handlers handlers;
    handlers.openGeneralSettings = [hub = hub.get()] { hub->show(SettingsTab::general); };
    handlers.handleLink = [this](const QUrl& link) {
        if (linkHandling)
            linkHandling->handle(link.toString(QUrl::FullyEncoded));
    };
    // Links and workflows are run by parts connected beside the flow; until then the
    // host logs what it drops.
    ownSendFlow =
        std::make_unique<SendFlowHost>(SendFlowHost::Services{*ownPlatform, *ownPreferences, *usageNotes, *registry,
                                                              *targets, *ownHistory, *concealedTexts},
                                       std::move(handlers));
    flow = ownSendFlow.get();
    sendParts = std::make_unique<SendParts>(
        *ownSendFlow,
        SendParts::Services{*ownPlatform, *ownPreferences, *registry, *targets, *concealedTexts, *ownHotkeys});
    sendParts->connectMouse(*mouseTrigger);
    linkHandling = std::make_unique<LinkHandling>(LinkHandling::Services{
        ownSendFlow->flow(), *ownPreferences, *registry, ownPlatform->workspace(), ownPlatform->scheduler(),
        [&platform = *ownPlatform] {
            return chatTabTargets(platform.browserScripting(), platform.workspace().runningApplications());
        },
        [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); },
        [hub = hub.get()] { hub->show(SettingsTab::shortcuts); }});
}

void ApplicationShell::registerFonts()
{
    registerBundledFonts();
}

void ApplicationShell::installMainMenu()
{
    // The updates and the feedback window connect their commands when they exist.
    MainMenu::Commands commands;
    commands.openSettings = [hub = hub.get()] { hub->show(SettingsTab::home); };
    ownMainMenu = std::make_unique<MainMenu>(std::move(commands));
}

void ApplicationShell::startPruning()
{
    prune();
}

void ApplicationShell::prune()
{
    ownHistory->pruneAtStart(flow->pathsInUse());
    ownPlatform->scheduler().after(pruneInterval, this, [this] { prune(); });
}

void ApplicationShell::startAgentRegistry()
{
    registry->start();
}

void ApplicationShell::makeTrayItem()
{
    TrayItem::Windows windows;
    windows.openHome = [hub = hub.get()] { hub->show(SettingsTab::home); };
    windows.openSettings = [hub = hub.get()] { hub->show(SettingsTab::general); };
    windows.openPermissions = [hub = hub.get()] { hub->show(SettingsTab::permissions); };
    ownTrayItem =
        std::make_unique<TrayItem>(TrayItem::Services{*ownPreferences, *ownHotkeys, *registry, *targets,
                                                      ownPlatform->keyboardLayout(), ownPlatform->permissions(), flow},
                                   std::move(windows));
    // Without a tray the main window is the way in.
    if (!TrayItem::isTrayAvailable())
        hub->show(SettingsTab::home);
}

void ApplicationShell::connectShortcuts()
{
    ownHotkeys->onAction = [flow = flow](AppAction action) { flow->run(action, QStringLiteral("shortcut")); };
    ownHotkeys->onCustom = [flow = flow](const CustomAction& workflow) {
        flow->runWorkflow(workflow, QStringLiteral("action"));
    };
    mouseTrigger->hooks.run = [flow = flow](AppAction action) { flow->run(action, QStringLiteral("mouse")); };
    ownHotkeys->installHandler();
    ownHotkeys->registerAll();
}

void ApplicationShell::refreshInputTriggers()
{
    mouseTrigger->useButton(ownPreferences->mouseButton());
    holdToDictate->refresh();
}

void ApplicationShell::startUsageNotes()
{
    usageNotes->setShareUsage([preferences = ownPreferences.get()] { return preferences->shareUsage(); });
}

void ApplicationShell::scheduleWarmUp()
{
    ownPlatform->scheduler().after(warmUpDelay, this, [this] { warmUp(); });
}

void ApplicationShell::warmUp()
{
    ++warmUps;
    if (sendParts)
        sendParts->warmUpSendList();
    // Fills the icon cache, so the first send's lists show icons at once.
    for (const auto& target : registry->sendableTargets())
        targets->icon(target);
    if (ownPreferences->features().contains(Feature::screenshots))
        textRecognitionWarmUp = warmUpTextRecognition(ownPlatform->textRecognizer());
}

void ApplicationShell::applyLook()
{
    ownPlatform->appearance().setApplicationScheme(schemeOf(ownPreferences->theme()));
    if (ownPreferences->appIcon() != AppIcon::classic)
        if (const auto icon = image(ownPreferences->appIcon()))
            QApplication::setWindowIcon(*icon);
}

void ApplicationShell::handleOwnArguments()
{
    handleArguments(start.arguments);
    connect(&start.singleCopy, &SingleCopy::argumentsReceived, this, &ApplicationShell::reopen);
}

bool ApplicationShell::handleArguments(const QStringList& arguments)
{
    for (const auto& argument : arguments) {
        if (!argument.startsWith(QLatin1String("quorvel:"), Qt::CaseInsensitive))
            continue;
        // Only the first link counts; the flow decides whether it can be served. A huge
        // one is dropped before anything reads it, and one with broken escapes is not
        // mended into something it did not say.
        const QUrl link = argument.size() > maxLinkLength ? QUrl() : QUrl(argument, QUrl::StrictMode);
        if (link.isValid())
            flow->handleLink(link);
        else
            qInfo("A link that cannot be read was dropped");
        return true;
    }
    return false;
}

void ApplicationShell::reopen(const QStringList& arguments)
{
    if (handleArguments(arguments))
        return;
    // Started again without a link: with none of its windows on screen, the main window
    // is the way in.
    const QWidgetList windows = QApplication::topLevelWidgets();
    const bool windowShown = std::any_of(windows.begin(), windows.end(), [](const QWidget* window) {
        return window->isVisible() && window->windowType() == Qt::Window;
    });
    if (!windowShown)
        hub->show(SettingsTab::home);
}

void ApplicationShell::tellStorageFailed()
{
    if (storageFailureShown || !ownTrayItem)
        return;
    storageFailureShown = true;
    ownTrayItem->showMessage(localizedText(QStringLiteral("Quorvel couldn't save its files")),
                             localizedText(QStringLiteral("Your settings or history could not be written to disk. "
                                                          "Changes made now will be gone at the next start.")));
}

} // namespace quorvel
