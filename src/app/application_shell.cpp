#include "app/application_shell.h"

#include "app/help_page_maker.h"
#include "app/main_menu.h"
#include "app/send_flow_host.h"
#include "app/send_parts.h"
#include "app/settings_pages.h"
#include "app/single_copy.h"
#include "app/tray_item.h"
#include "app/workflows_page_maker.h"
#include "capture/private_text.h"
#include "capture/text/text_recognition.h"
#include "delivery/browser_pages.h"
#include "delivery/window_listing.h"
#include "flow/flow.h"
#include "flow/link_grammar.h"
#include "flow/link_handling.h"
#include "flow/usage_labels.h"
#include "hub/apps_groups/application_chooser.h"
#include "hub/home/account_name.h"
#include "hub/home/home_model.h"
#include "hub/home/home_view.h"
#include "hub/home/thumbnail_cache.h"
#include "hub/hub_window.h"
#include "hub/settings/shortcut_recorder.h"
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
#include "onboarding/onboarding_window.h"
#include "panels/bundled_fonts.h"
#include "panels/dropdown/dropdown_list.h"
#include "platform/appearance.h"
#include "platform/background_queue.h"
#include "platform/key_codes.h"
#include "platform/linux/accessibility_bus_check.h"
#include "platform/log.h"
#include "platform/main_queue.h"
#include "platform/platform.h"
#include "platform/reduced_motion.h"
#include "platform/test_run.h"
#include "services/build_facts.h"
#include "services/diagnostics/diagnostics_report.h"
#include "services/feedback/feedback_sender.h"
#include "services/feedback/feedback_window.h"
#include "services/json_poster.h"
#include "services/updates/update_panel_host.h"
#include "services/updates/update_setup.h"
#include "services/updates/updates.h"
#include "services/usage/usage_sender.h"
#include "services/usage_notes.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMenuBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>

namespace quorvel {

ApplicationShell::ApplicationShell(Start start, QObject* parent)
    : QObject(parent)
    , start(std::move(start))
{
}

ApplicationShell::~ApplicationShell()
{
    // The setup window's steps hand their last calls to the send flow, made after it and so
    // gone before it: the window goes first.
    setup.reset();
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
    const bool withLink = std::any_of(start.arguments.begin(), start.arguments.end(), [](const QString& argument) {
        return argument.startsWith(QLatin1String("quorvel:"), Qt::CaseInsensitive);
    });
    const SingleCopy::Role role =
        start.singleCopy.claim(start.arguments, withLink ? start.startFirstCopy : std::function<bool()>());
    if (role == SingleCopy::Role::unreachable) {
        runningCopyUnreachable = true;
        std::fprintf(stderr, "quorvel: %s\n", qPrintable(start.singleCopy.problem()));
    }
    return role != SingleCopy::Role::first;
}

void ApplicationShell::quit()
{
    QApplication::quit();
}

void ApplicationShell::makeServices()
{
    ownPlatform = start.makePlatform();
    auto& platform = *ownPlatform;
    // This copy holds the single-copy lock, so a copy that noted keys there has ended.
    platform.eventPoster().keepHeldKeysNoted(start.singleCopy.privateFolderPath());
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
    recorder = std::make_unique<ShortcutRecorder>(*ownHotkeys);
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
    makeUpdates();
    makeSetupWindow();
    makeReporting();
    connectHub();
}

void ApplicationShell::makeUpdates()
{
    Platform& platform = *ownPlatform;
    Flow* coordinator = ownSendFlow ? &ownSendFlow->flow() : nullptr;
    // The update panel is drawn over the send flow's tips; without the application's own
    // flow (tests that name another) updates stay in the log.
    TipCenter* tips = ownSendFlow ? &ownSendFlow->tipCenter() : nullptr;
    UpdateDriver::Services driverServices{nullptr,
                                          [coordinator](const QString& title, const QString& message) {
                                              if (coordinator)
                                                  coordinator->showResult(title, message);
                                          },
                                          [coordinator](const QString& title, const QString& message) {
                                              if (!coordinator)
                                                  return;
                                              ResultView::Fields problem;
                                              problem.title = title;
                                              problem.message = message;
                                              problem.isProblem = true;
                                              coordinator->presentResult(std::move(problem));
                                          },
                                          {},
                                          versionText(),
                                          releaseNotesPage()};
    ownUpdates = std::make_unique<Updates>(
        platform.defaults(), platform.scheduler(), std::move(driverServices),
        [this, &platform](UpdateUserDriver& driver, UpdaterDelegate& delegate) {
            FeedUpdater::Services services{platform.defaults(), platform.scheduler(),
                                           [this] { return flow && (flow->isRecording() || flow->listeningKind()); },
                                           &relaunchAfterQuit};
            return std::make_unique<FeedUpdater>(updateSettingsForThisCopy(QCoreApplication::applicationFilePath()),
                                                 std::move(services), driver, delegate);
        });
    if (tips)
        updatePanel = std::make_unique<UpdatePanelHost>(
            UpdatePanelHost::Services{platform.screens(), *tips,
                                      [preferences = ownPreferences.get()] { return preferences->panelCorner(); },
                                      [preferences = ownPreferences.get()] { return preferences->colorScheme(); },
                                      QApplication::windowIcon().isNull() ? image(AppIcon::classic).value_or(QIcon())
                                                                          : QApplication::windowIcon(),
                                      [](const QUrl& url) { QDesktopServices::openUrl(url); }},
            ownUpdates->driver().model());
    ownUpdates->driver().setPanel(updatePanel.get());
}

void ApplicationShell::makeSetupWindow()
{
    OnboardingWindow::Hooks hooks;
    hooks.track = [notes = usageNotes.get()](const QString& event, const QVariantMap& properties) {
        notes->track(event, properties);
    };
    hooks.practice.clearListener = [hotkeys = ownHotkeys.get()] { hotkeys->observer = {}; };
    if (ownSendFlow) {
        hooks.practice.setPractising = [&flow = ownSendFlow->flow()](bool on) { flow.practising = on; };
        hooks.practice.clearPracticeHandler = [&flow = ownSendFlow->flow()] { flow.practiceHandler = {}; };
        hooks.practiceLinks.setHandler = [&flow = ownSendFlow->flow()](std::function<void(const Payload&)> handler) {
            flow.practiceHandler = std::move(handler);
        };
        // The setup is always light, and so is its copy of the picker.
        hooks.pickerPreview = [&flow = ownSendFlow->flow()](const Payload& payload) {
            return flow.quickPickerPreview(payload, ColorScheme::light);
        };
    }
    if (sendParts) {
        hooks.practiceLinks.sendListOpen = [parts = sendParts.get()] { return parts->sendListOpen(); };
        hooks.practiceLinks.selectorOpen = [parts = sendParts.get()] { return parts->selectorOpen(); };
    }
    hooks.practiceLinks.heldModifiers = [] {
        return keyFlagsForQtModifiers(QGuiApplication::queryKeyboardModifiers());
    };
    hooks.showHome = [hub = hub.get()] { hub->show(SettingsTab::home); };
    hooks.usualAgentLabel = [registry = registry.get()]() -> std::optional<QString> {
        const auto usual = registry->usualTarget();
        return usual ? usageLabeller(*registry)(usual->name) : std::nullopt;
    };
    hooks.reduceMotion = &desktopReducesMotion;
    hooks.accessibilityProblem = &accessibilityBusProblem;
    auto& platform = *ownPlatform;
    // The setup is always light, and so is its chooser of applications.
    hooks.chooseApplication = desktopApplicationChooser(platform.workspace(), [] { return ColorScheme::light; });
    // The setup is always light, and so are the lists opened from it.
    setupDropdowns = std::make_unique<DropdownList>(platform.screens(), platform.scheduler(), platform.inputMonitor(),
                                                    [] { return ColorScheme::light; });
    setup = std::make_unique<OnboardingWindow>(
        OnboardingWindow::Services{platform.defaults(), *ownPreferences, *ownHotkeys, platform.keyboardLayout(),
                                   platform.permissions(), platform.scheduler(), registry.get(), targets.get(),
                                   setupDropdowns.get(), &platform.screens(), &platform.permissions(), recorder.get()},
        std::move(hooks));
}

void ApplicationShell::makeSendFlow()
{
    if (start.flow) {
        flow = start.flow;
        return;
    }
    SendFlowHost::Handlers handlers;
    handlers.openGeneralSettings = [hub = hub.get()] { hub->show(SettingsTab::general); };
    handlers.handleLink = [this](const QString& link) {
        if (linkHandling)
            linkHandling->handle(link);
    };
    // Workflows the flow runs itself.
    ownSendFlow =
        std::make_unique<SendFlowHost>(SendFlowHost::Services{*ownPlatform, *ownPreferences, *usageNotes, *registry,
                                                              *targets, *ownHistory, *concealedTexts},
                                       std::move(handlers));
    flow = ownSendFlow.get();
    sendParts = std::make_unique<SendParts>(*ownSendFlow,
                                            SendParts::Services{*ownPlatform, *ownPreferences, *registry, *targets,
                                                                *concealedTexts, *ownHotkeys, *usageNotes,
                                                                [hub = hub.get()] { hub->show(SettingsTab::voice); }});
    sendParts->connectMouse(*mouseTrigger);
    sendParts->connectDictationKey(*holdToDictate);
    linkHandling = std::make_unique<LinkHandling>(LinkHandling::Services{
        ownSendFlow->flow(), *ownPreferences, *registry, ownPlatform->workspace(), ownPlatform->scheduler(),
        [&platform = *ownPlatform] {
            return chatTabTargets(platform.browserScripting(), platform.workspace().runningApplications());
        },
        [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); },
        [hub = hub.get()] { hub->show(SettingsTab::shortcuts); }});
}

void ApplicationShell::makeReporting()
{
    auto& platform = *ownPlatform;
    const auto addresses = ServiceAddresses::ofThisBuild();
    poster = std::make_unique<JsonPoster>();
    usageSender = std::make_unique<UsageSender>(
        UsageSender::Services{*usageNotes, platform.defaults(), platform.permissions(), platform.scheduler(), *poster},
        addresses.usageEndpoint);
    feedbackSender = std::make_unique<feedback::FeedbackSender>(*poster, *usageNotes, addresses.feedbackEndpoint);

    FeedbackWindow::Services services{platform.defaults(), *feedbackSender, platform.pasteboard(),
                                      addresses.supportAddress};
    services.makeDiagnostics = [this] {
        auto& platform = *ownPlatform;
        return diagnosticsReport(platform.scheduler().currentDateTime(),
                                 DiagnosticsSources::gather(*ownPreferences, *registry, platform.permissions(),
                                                            platform.defaults(), *ownHistory, &LogStore::process()));
    };
    services.scheme = [preferences = ownPreferences.get()] { return preferences->colorScheme(); };
    services.openLink = [](const QUrl& link) { QDesktopServices::openUrl(link); };
    if (auto* host = ownSendFlow.get()) {
        services.showResult = [host](const QString& title, const QString& message) {
            host->flow().showResult(title, message);
        };
        services.showProblem = [host](const QString& title, const QString& message, const QString& action,
                                      std::function<void()> run) {
            ResultView::Fields fields;
            fields.title = title;
            fields.message = message;
            fields.isProblem = true;
            fields.actions = {ResultAction{QUuid::createUuid(), action, std::move(run)}};
            host->flow().presentResult(std::move(fields));
        };
    }
    ownFeedbackWindow = std::make_unique<FeedbackWindow>(std::move(services));
}

void ApplicationShell::connectHub()
{
    thumbnails = std::make_unique<ThumbnailCache>();
    Appearance& appearance = ownPlatform->appearance();
    hub->setScheme(appearance.effectiveScheme());
    connect(&appearance, &Appearance::effectiveSchemeChanged, hub.get(), &HubWindow::setScheme);
    HubWindow::TaskbarSources taskbar;
    taskbar.setupVisible = [setup = setup.get()] { return setup && setup->isVisible(); };
    taskbar.feedbackVisible = [feedback = ownFeedbackWindow.get()] {
        return feedback && feedback->window() && feedback->window()->isVisible();
    };
    taskbar.keepInTaskbar = [preferences = ownPreferences.get()] { return preferences->showInDock(); };
    hub->setTaskbarSources(std::move(taskbar));
    connect(ownPreferences.get(), &Preferences::showInDockChanged, hub.get(),
            [hub = hub.get()] { hub->updateTaskbarPresence(std::nullopt); });
    hubDropdowns =
        std::make_unique<DropdownList>(ownPlatform->screens(), ownPlatform->scheduler(), ownPlatform->inputMonitor(),
                                       [hub = hub.get()] { return hub->colorScheme(); });
    settingsPages = std::make_unique<SettingsPages>(SettingsPages::Services{
        *ownPlatform, *ownPreferences, *ownHistory, *registry, *targets, sendParts ? &sendParts->folder() : nullptr,
        [sender = usageSender.get()] {
            // A build without a usage address has no number to show.
            return sender && ServiceAddresses::ofThisBuild().usageEndpoint ? sender->usageID() : QString();
        },
        [hub = hub.get()] { return hub->colorScheme(); }, *hubDropdowns});
    giveSettingsPagesTheirCards();
    hub->setPageMaker([this](SettingsTab tab) { return makePage(tab); });
}

QWidget* ApplicationShell::makePage(SettingsTab tab)
{
    switch (tab) {
    case SettingsTab::home:
        return makeHomePage();
    case SettingsTab::shortcuts:
        return makeShortcutsPage();
    case SettingsTab::actions:
        return makeWorkflowsPage();
    case SettingsTab::general:
    case SettingsTab::appearance:
    case SettingsTab::agents:
    case SettingsTab::permissions:
    case SettingsTab::voice:
        return settingsPages->make(tab);
    case SettingsTab::help:
        return makeHelpPage(*this);
    default:
        return nullptr;
    }
}

QWidget* ApplicationShell::makeHomePage()
{
    Platform& platform = *ownPlatform;
    HomeModel::Actions actions;
    actions.run = [flow = flow](AppAction action) { flow->run(action, QStringLiteral("home")); };
    if (ownSendFlow) {
        actions.copy = [host = ownSendFlow.get()](const Payload& payload) {
            host->pasteboard().writePasteboard(payload, std::nullopt);
        };
        actions.sendAgain = [host = ownSendFlow.get()](const Payload& payload) { host->flow().sendAgain(payload); };
    }
    auto* model = new HomeModel(HomeModel::Services{*ownHistory, *ownHotkeys, *ownPreferences, *registry, *targets,
                                                    platform.permissions(), platform.keyboardLayout(),
                                                    platform.scheduler(), accountFullName()},
                                std::move(actions), hub->settingsSelection());
    return new HomeView(model, *thumbnails, hub->colorScheme());
}

QWidget* ApplicationShell::makeWorkflowsPage()
{
    if (!workflowsPages)
        workflowsPages = std::make_unique<WorkflowsPageMaker>(
            WorkflowsPageMaker::Services{*ownPlatform, *ownPreferences, *ownHotkeys, *registry, *targets,
                                         sendParts ? &sendParts->folder() : nullptr, *hub, *hubDropdowns, *recorder});
    return workflowsPages->makePage();
}

void ApplicationShell::registerFonts()
{
    registerBundledFonts();
}

void ApplicationShell::installMainMenu()
{
    // The updates connect their command when they exist.
    MainMenu::Commands commands;
    commands.openSettings = [hub = hub.get()] { hub->show(SettingsTab::home); };
    commands.checkForUpdates = [updates = ownUpdates.get()] { updates->checkForUpdates(); };
    commands.reportProblem = [window = ownFeedbackWindow.get()] { window->show(feedback::Kind::bug); };
    commands.sendFeedback = [window = ownFeedbackWindow.get()] { window->show(feedback::Kind::feedback); };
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
    windows.checkForUpdates = [updates = ownUpdates.get()] { updates->checkForUpdates(); };
    windows.reportProblem = [window = ownFeedbackWindow.get()] { window->show(feedback::Kind::bug); };
    windows.sendFeedback = [window = ownFeedbackWindow.get()] { window->show(feedback::Kind::feedback); };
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

void ApplicationShell::startUpdates()
{
    ownUpdates->start();
}

void ApplicationShell::startUsageNotes()
{
    // The notes keep their own copy of the switch, which any thread may read.
    usageNotes->setShareUsage(ownPreferences->shareUsage());
    connect(ownPreferences.get(), &Preferences::shareUsageChanged, this,
            [this] { usageNotes->setShareUsage(ownPreferences->shareUsage()); });
    usageSender->start();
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
    // Kept in the task bar, the application is listed from the start.
    hub->updateTaskbarPresence(false);
}

void ApplicationShell::handleOwnArguments()
{
    handleArguments(start.arguments);
    connect(&start.singleCopy, &SingleCopy::argumentsReceived, this, &ApplicationShell::reopen);
}

void ApplicationShell::openSetupUnlessFinished()
{
    if (!ownPlatform->defaults().boolean(QStringLiteral("hasFinishedOnboarding")).value_or(false))
        setup->show();
}

bool ApplicationShell::handleArguments(const QStringList& arguments)
{
    for (const auto& argument : arguments) {
        if (!argument.startsWith(QLatin1String("quorvel:"), Qt::CaseInsensitive))
            continue;
        // Only the first link counts; the flow reads it and decides whether it can be served.
        flow->handleLink(argument);
        return true;
    }
    return false;
}

void ApplicationShell::reopen(const QStringList& arguments)
{
    if (handleArguments(arguments))
        return;
    // Started again without a link: the windows already open come forward as they are (a
    // minimised one too, which still counts as shown); with none, the main window is the way in.
    bool windowShown = false;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible() || window->windowType() != Qt::Window)
            continue;
        windowShown = true;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        window->raise();
        window->activateWindow();
    }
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
