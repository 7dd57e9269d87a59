// The selection and clipboard starters on the real desktop: what the user selected in one
// application, or what another program put on the clipboard, arrives in a second
// application through the whole send flow, and is read back there through the
// accessibility bus as a person's screen reader would.

#include "capture/concealed_texts.h"
#include "delivery/browser_pages.h"
#include "delivery/handoff.h"
#include "delivery/save_folder.h"
#include "delivery/selection_copy.h"
#include "flow/clipboard_starter.h"
#include "flow/flow.h"
#include "flow/page_starter.h"
#include "flow/selection_starter.h"
#include "model/agents/agent_registry.h"
#include "model/agents/running_apps.h"
#include "model/agents/usual_place_name.h"
#include "model/history/history.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/tip_center.h"
#include "platform/accessible_browser_tabs.h"
#include "platform/background_queue.h"
#include "platform/defaults.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/desktop_workspace.h"
#include "platform/linux/ffmpeg_video_probe.h"
#include "platform/linux/x11/x11_pasteboard.h"
#include "platform/linux/x11/x11_primary_selection.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/linux/x11/x11_window_raiser.h"
#include "platform/linux/x11/xtest_event_poster.h"
#include "platform/platform.h"
#include "platform/qt/qt_appearance.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/qt/qt_screens.h"
#include "review/result_view.h"
#include "sendlist/palette_model.h"
#include "services/usage_notes.h"
#include "support/chat_site.h"
#include "support/focused_text.h"
#include "support/real_desktop.h"
#include "support/receiver_entry.h"
#include "support/x11_test_client.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

const QString quotingBrowserID = QStringLiteral("org.mozilla.firefox");

// The real services a send from the selection or the clipboard reaches, with the X
// server's own clipboard and selection.
class RealTakingPlatform final : public Platform {
public:
    RealTakingPlatform(const QByteArray& display, const QString& defaultsFile)
    {
        schedulerService = std::make_unique<QtScheduler>();
        workspaceService = std::make_unique<DesktopWorkspace>(display);
        screensService = std::make_unique<QtScreens>();
        defaultsService = std::make_unique<Defaults>(defaultsFile);
        windowListService = std::make_unique<X11WindowList>(display);
        accessibilityService = std::make_unique<AtspiAccessibility>(
            *windowListService,
            [raiser = std::make_shared<X11WindowRaiser>(display)](quint32 window) { return raiser->raise(window); });
        browserScriptingService = std::make_unique<AccessibleBrowserTabs>(*accessibilityService);
        eventPosterService = std::make_unique<XTestEventPoster>(display);
        pasteboardService = X11Pasteboard::open(display);
        textSelectionService = std::make_unique<X11PrimarySelection>(display);
        appearanceService = std::make_unique<QtAppearance>();
        videoProbeService = std::make_unique<FfmpegVideoProbe>();
    }

    bool hasClipboard() const { return pasteboardService != nullptr; }
};

class RealTakingStartersTest : public testing::Test {
protected:
    // The title of the result panel the flow shows, empty when none shows.
    QString shownResult() const
    {
        FloatingPanel* panel = flow->panels().result.panel();
        return panel ? static_cast<ResultView*>(panel->content())->fields().title : QString();
    }

    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        ASSERT_TRUE(home.isValid());
        ASSERT_TRUE(installReceiverEntry(QStringLiteral(QUORVEL_PICTURE_RECEIVER)));
        platform = std::make_unique<RealTakingPlatform>(desktop->display(), home.filePath(QStringLiteral("defaults")));
        ASSERT_TRUE(platform->hasClipboard()) << "the X server's clipboard is reachable";
        Workspace& workspace = platform->workspace();
        preferences = std::make_unique<Preferences>(platform->defaults(), platform->appearance());
        usage = std::make_unique<UsageNotes>(platform->scheduler());
        tips =
            std::make_unique<TipCenter>(platform->scheduler(), platform->screens(), [] { return ColorScheme::light; });
        targets = std::make_unique<AgentTargets>(workspace);
        registry = std::make_unique<AgentRegistry>(workspace, platform->defaults(), *preferences, *targets);
        saveFolder = std::make_unique<SaveFolder>(platform->defaults(), FolderPicker{});
        writer = std::make_unique<PasteboardWriter>(platform->pasteboard(), platform->scheduler(), concealed);
        timing = std::make_unique<Timing>(platform->scheduler());
        handoff = std::make_unique<Handoff>(HandoffServices{
            workspace,
            platform->accessibility(),
            platform->eventPoster(),
            platform->scheduler(),
            *writer,
            *targets,
            *timing,
            platform->browserScripting(),
            InputFinder::FinderServices{
                platform->accessibility(), platform->eventPoster(), workspace, platform->scheduler(), remembered,
                [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); }},
            [] { return false; },
            {}});
        history = std::make_unique<History>(
            home.filePath(QStringLiteral("history.json")), platform->scheduler(), platform->videoProbe(), *preferences,
            History::Hooks{[](const QString&) { return false; }, &Flow::handOverFiles, [] { return false; }});
        flow = std::make_unique<Flow>(
            FlowServices{*platform, *preferences, *usage, *tips, *registry, *targets, *handoff, *writer, *history});
        copier = std::make_unique<SelectionCopier>(
            SelectionCopyServices{platform->pasteboard(), platform->textSelection(), platform->eventPoster(),
                                  platform->scheduler(), workspace, *timing});
        selection = std::make_unique<SelectionStarter>(*flow, *platform, *copier);
        clipboard = std::make_unique<ClipboardStarter>(*flow, *platform, concealed);
        page = std::make_unique<PageStarter>(*flow, *platform);
        Starters starters;
        selection->connectTo(starters);
        clipboard->connectTo(starters);
        page->connectTo(starters);
        flow->setStarters(std::move(starters));
    }

    void TearDown() override
    {
        if (flow)
            flow->closeResult();
        for (QProcess* process : started)
            desktop->end(process);
    }

    QProcess* launch(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra = {})
    {
        QProcess* process = desktop->launch(program, arguments, extra);
        if (process)
            started.append(process);
        return process;
    }

    // The application of that process, once it is in front with a text in focus.
    std::optional<RunningApplication> inFront(const QProcess& process)
    {
        const auto pid = qint32(process.processId());
        std::optional<RunningApplication> app;
        RealDesktop::waitUntil(
            [&] {
                for (const auto& running : platform->workspace().runningApplications())
                    if (running.processIdentifier == pid)
                        app = running;
                return app && isSameApp(*app, platform->workspace().frontmostApplication()) &&
                    focusedText(platform->accessibility(), pid).has_value();
            },
            30s);
        return app;
    }

    // The tests' own message box, which takes what is pasted into it.
    std::optional<RunningApplication> startReceiver()
    {
        QProcess* process = launch(QStringLiteral(QUORVEL_PICTURE_RECEIVER), {QStringLiteral("--plain-window")});
        return process ? inFront(*process) : std::nullopt;
    }

    // A text editor with a home of its own, so that the unsaved text it keeps on quitting
    // reaches no later test.
    QProcess* startEditor()
    {
        QProcessEnvironment own;
        for (const QString& folder : {QStringLiteral("config"), QStringLiteral("data"), QStringLiteral("cache")})
            own.insert(QStringLiteral("XDG_%1_HOME").arg(folder.toUpper()),
                       home.filePath(QStringLiteral("editor-") + folder));
        return launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
    }

    // Firefox ESR with a throwaway profile (and `morePrefs`) on these addresses; none when
    // it is not installed.
    QProcess* startFirefox(const QStringList& addresses, const QByteArray& morePrefs = {})
    {
        QProcess* process = launchFirefox(*desktop, home.filePath(QStringLiteral("profile")), addresses, morePrefs);
        if (process)
            started.append(process);
        return process;
    }

    // The application of that process once the workspace has it in front.
    std::optional<RunningApplication> waitInFront(qint32 pid)
    {
        std::optional<RunningApplication> app;
        RealDesktop::waitUntil(
            [&] {
                const auto front = platform->workspace().frontmostApplication();
                if (front && front->processIdentifier == pid)
                    app = front;
                return app.has_value();
            },
            10s);
        return app;
    }

    // The Send list's model as the list opens over `source`.
    std::shared_ptr<PaletteModel> sendListOver(const RunningApplication& source)
    {
        PaletteModel::Readers readers;
        readers.inBackground = [](std::function<void()> work) { work(); };
        readers.selectedText = [](const std::optional<RunningApplication>&) { return std::optional<QString>(); };
        readers.clipboardSummary = [] {
            return PaletteModel::Readers::ClipboardRead([] { return std::optional<QString>(); });
        };
        readers.listWindows = [](const RunningApplication&) { return QList<AppWindow>(); };
        readers.focusedWindow = [](const RunningApplication&) { return std::optional<AppWindow>(); };
        return PaletteModel::make(
            {*preferences, platform->defaults(), *registry, *targets, concealed, *saveFolder, std::move(readers)},
            source, 0);
    }

    void press(std::uint32_t keysym, QList<std::uint32_t> modifiers = {})
    {
        X11TestClient keyboard(desktop->display());
        QList<std::uint8_t> held;
        for (const std::uint32_t modifier : modifiers)
            held.append(keyboard.keycodeOf(modifier));
        keyboard.tapChord(held, keyboard.keycodeOf(keysym));
        keyboard.sync();
    }

    void type(const QByteArray& letters)
    {
        for (const char letter : letters)
            press(letter == ' ' ? XKB_KEY_space : XKB_KEY_a + (letter - 'a'));
    }

    // Runs the action to the receiver and waits until the receiver's box holds `expected`.
    void sendTo(AppAction action, const RunningApplication& receiver, const QString& expected)
    {
        RunRequest request;
        request.action = action;
        request.choice = SendChoice{
            SendChoice::Agent{AgentTarget{receiver.bundleIdentifier, QStringLiteral("Receiver"), false, {}, {}}}};
        request.source = QStringLiteral("shortcut");
        request.send = false;
        flow->run(request);
        QString arrived;
        EXPECT_TRUE(RealDesktop::waitUntil(
            [&] {
                arrived = focusedText(platform->accessibility(), receiver.processIdentifier).value_or(QString());
                return arrived == expected;
            },
            15s))
            << "arrived: \"" << qPrintable(arrived) << "\" at stage " << qPrintable(handoff->trace().stage);
    }

    RealDesktop* desktop = nullptr;
    QTemporaryDir home;
    std::unique_ptr<RealTakingPlatform> platform;
    std::unique_ptr<Preferences> preferences;
    std::unique_ptr<UsageNotes> usage;
    std::unique_ptr<TipCenter> tips;
    std::unique_ptr<AgentTargets> targets;
    std::unique_ptr<SaveFolder> saveFolder;
    std::unique_ptr<AgentRegistry> registry;
    ConcealedTexts concealed;
    std::unique_ptr<PasteboardWriter> writer;
    std::unique_ptr<Timing> timing;
    InputFinder::RememberedBoxes remembered;
    std::unique_ptr<Handoff> handoff;
    std::unique_ptr<History> history;
    std::unique_ptr<Flow> flow;
    std::unique_ptr<SelectionCopier> copier;
    std::unique_ptr<SelectionStarter> selection;
    std::unique_ptr<ClipboardStarter> clipboard;
    std::unique_ptr<PageStarter> page;
    QList<QProcess*> started;
};

TEST_F(RealTakingStartersTest, TextSelectedInAnEditorArrivesInASecondApplication)
{
    const auto receiver = startReceiver();
    ASSERT_TRUE(receiver) << "the receiver shows its message box";
    QProcess* editorProcess = startEditor();
    if (!editorProcess)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const auto editor = inFront(*editorProcess);
    ASSERT_TRUE(editor) << "the editor shows its empty document";

    type("the selected words");
    press(XKB_KEY_a, {XKB_KEY_Control_L});
    // The editor's text view, read again once the receiver has the focus.
    Accessibility& accessibility = platform->accessibility();
    const auto textView = accessibility.attribute(accessibility.applicationElement(editor->processIdentifier),
                                                  QStringLiteral("AXFocusedUIElement"));
    ASSERT_TRUE(textView && std::holds_alternative<AXElement>(*textView));
    sendTo(AppAction::selection, *receiver, QStringLiteral("the selected words"));
    EXPECT_EQ(accessibility.attribute(std::get<AXElement>(*textView), QStringLiteral("AXValue")),
              std::optional<AXValue>(QStringLiteral("the selected words")))
        << "the editor keeps its text";
}

TEST_F(RealTakingStartersTest, WhatXclipPutOnTheClipboardArrives)
{
    const auto receiver = startReceiver();
    ASSERT_TRUE(receiver) << "the receiver shows its message box";
    const QString words = QStringLiteral("Copied by another program: 42 ünïcode words");
    QFile file(home.filePath(QStringLiteral("clip.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(words.toUtf8());
    file.close();
    // Stays in the foreground while it owns the clipboard.
    if (!launch(QStringLiteral("xclip"),
                {QStringLiteral("-quiet"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
                 QStringLiteral("-i"), file.fileName()}))
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "xclip is not installed";
    ASSERT_TRUE(
        RealDesktop::waitUntil([&] { return platform->pasteboard().string() == std::optional<QString>(words); }, 10s))
        << "xclip owns the clipboard";

    sendTo(AppAction::clipboard, *receiver, words);
}

// An owner of the clipboard that never answers: the main thread goes on while the clipboard
// is read, and the user is told that the application holding it did not answer.
TEST_F(RealTakingStartersTest, AClipboardOwnerThatNeverAnswersLeavesTheInterfaceFreeAndIsToldAsSuch)
{
    X11TestClient hung(desktop->display());
    const xcb_window_t window = hung.create({0, 0, 10, 10});
    xcb_set_selection_owner(hung.connection, window, hung.atom("CLIPBOARD"), XCB_CURRENT_TIME);
    hung.sync();

    RunRequest request;
    request.action = AppAction::clipboard;
    request.source = QStringLiteral("shortcut");
    QElapsedTimer turns;
    turns.start();
    qint64 longestTurn = 0;
    qint64 last = 0;
    flow->run(request);
    const bool told = RealDesktop::waitUntil(
        [&] {
            const qint64 now = turns.elapsed();
            longestTurn = std::max(longestTurn, now - last);
            last = now;
            return !shownResult().isEmpty();
        },
        10s);
    EXPECT_TRUE(told);
    EXPECT_EQ(shownResult(), QStringLiteral("No answer from the clipboard"));
    EXPECT_LT(longestTurn, 500) << "the main thread waited for the owner";
    xcb_set_selection_owner(hung.connection, XCB_NONE, hung.atom("CLIPBOARD"), XCB_CURRENT_TIME);
    hung.sync();
}

TEST_F(RealTakingStartersTest, TheSendListOverFirefoxOffersThePageRowsAndBothSend)
{
    const auto receiver = startReceiver();
    ASSERT_TRUE(receiver) << "the receiver shows its message box";

    QFile page(home.filePath(QStringLiteral("quoted.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<!doctype html><html><head><meta charset='utf-8'><title>A page worth quoting</title></head>"
               "<body><p>Words worth quoting</p></body></html>");
    page.close();
    const QString address = QUrl::fromLocalFile(page.fileName()).toString();
    QProcess* browser = startFirefox({address});
    if (!browser)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed";
    const auto pid = qint32(browser->processId());
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            return platform->browserScripting().frontTab(quotingBrowserID, pid, BrowserFamily::accessible) ==
                BrowserReader::Result::page(QStringLiteral("A page worth quoting"), address);
        },
        40s))
        << "the browser shows the page and its address";
    const auto firefox = waitInFront(pid);
    ASSERT_TRUE(firefox);
    ASSERT_EQ(firefox->bundleIdentifier, quotingBrowserID);

    const auto list = sendListOver(*firefox);
    EXPECT_TRUE(list->actions().contains(AppAction::page)) << "L is offered";
    EXPECT_TRUE(list->actions().contains(AppAction::selectionWithLink)) << "K is offered";
    EXPECT_EQ(list->suggested(), std::optional(AppAction::page));

    // The page has the keys once it is in front: everything on it is selected.
    press(XKB_KEY_a, {XKB_KEY_Control_L});
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            return platform->textSelection().selectedText(pid).text.value_or(QString()).trimmed() ==
                QStringLiteral("Words worth quoting");
        },
        10s))
        << "the page's words are selected";
    sendTo(AppAction::selectionWithLink, *receiver,
           QStringLiteral("\u201C"
                          "Words worth quoting"
                          "\u201D\n\nA page worth quoting\n") +
               address);

    // Back in the browser, the page itself goes the same way.
    ASSERT_TRUE(platform->workspace().activate(*firefox));
    ASSERT_TRUE(waitInFront(pid)) << "the browser is in front again";
    sendTo(AppAction::page, *receiver,
           QStringLiteral("\u201C"
                          "Words worth quoting"
                          "\u201D\n\nA page worth quoting\n") +
               address + QStringLiteral("A page worth quoting\n") + address);
}

// A chat page in a browser's tab, at a chat service's address served on the loopback
// interface, beside another page.
class RealBrowserChatTest : public RealTakingStartersTest, public testing::WithParamInterface<ChatBrowser> {
protected:
    // The browser of the case on these addresses through the proxy; none when it is not
    // installed. Each start has a profile of its own.
    QProcess* startBrowser(const QStringList& addresses, const LocalSite& sites)
    {
        QProcess* browser = launchBrowser(*desktop, GetParam(),
                                          home.filePath(QStringLiteral("profile-%1").arg(++starts)), addresses, sites);
        if (browser)
            started.append(browser);
        return browser;
    }

    QString browserID() const
    {
        return GetParam() == ChatBrowser::chromium ? QStringLiteral("org.chromium.Chromium") : quotingBrowserID;
    }

    // The running application of that process.
    std::optional<RunningApplication> applicationOf(qint32 pid)
    {
        std::optional<RunningApplication> found;
        RealDesktop::waitUntil(
            [&] {
                for (const RunningApplication& running : platform->workspace().runningApplications())
                    if (running.processIdentifier == pid)
                        found = running;
                return found.has_value();
            },
            40s);
        return found;
    }

    int starts = 0;
};

TEST_P(RealBrowserChatTest, AChatTabSentToOnceIsWhereTheNextSendGoesUntilItsBrowserQuits)
{
    const QByteArray chatPage =
        "<!doctype html><html><head><title>New chat – Claude</title></head><body>"
        "<div style='border:1px solid #999;padding:6px'><div><button>notes.txt ×</button></div>"
        "<textarea id='box' placeholder='Message' rows='3' style='width:90%' autofocus></textarea></div>"
        "<script>const box = document.getElementById('box'); let sent = [];"
        "box.addEventListener('keydown', e => { if (e.key === 'Enter' && !e.shiftKey) { e.preventDefault();"
        " sent.push(box.value); box.value = ''; document.title = 'Sent: ' + sent.join(' | '); } });</script>"
        "</body></html>";
    LocalSite sites({{QStringLiteral("example.org/other"),
                      "<!doctype html><html><head><title>Other</title></head><body><p>Elsewhere</p></body></html>"},
                     {QStringLiteral("claude.ai/chat"), chatPage}});
    const QStringList pages{QStringLiteral("http://example.org/other"), QStringLiteral("http://claude.ai/chat")};
    QProcess* browser = startBrowser(pages, sites);
    if (!browser)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "the browser is not installed";
    const auto pid = qint32(browser->processId());
    const auto application = applicationOf(pid);
    ASSERT_TRUE(application);
    ASSERT_EQ(application->bundleIdentifier, browserID());
    BrowserScripting& tabs = platform->browserScripting();

    // The chat tab as the picker lists it, once the browser shows it. A browser that shows
    // only the front tab's page shows the chat once it is in front.
    std::optional<AgentTarget> chat;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            for (const AgentTarget& tab : chatTabTargets(tabs, {*application}))
                chat = tab;
            if (!chat)
                switchToTab(tabs, *application, 1, 2);
            return chat.has_value();
        },
        40s))
        << "the chat tab is found in the browser";
    EXPECT_EQ(chat->name, QStringLiteral("Claude in ") + application->localizedName);
    ASSERT_FALSE(registry->usualTarget()) << "nothing is the usual place yet: a send would ask";

    const auto sendText = [&](const QString& words, SendChoice choice) {
        ASSERT_TRUE(platform->pasteboard().write({{Pasteboard::textType, words.toUtf8()}}));
        RunRequest request;
        request.action = AppAction::clipboard;
        request.choice = std::move(choice);
        request.source = QStringLiteral("shortcut");
        request.send = true;
        flow->run(request);
    };
    const auto chatTitle = [&] { return tabs.frontTab(browserID(), pid, BrowserFamily::accessible).title(); };

    sendText(QStringLiteral("first words"), SendChoice{SendChoice::Agent{*chat}});
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return chatTitle() == QStringLiteral("Sent: first words"); }, 20s))
        << "the first send reached the chat, stage " << qPrintable(handoff->trace().stage) << ", shown "
        << qPrintable(shownResult());

    // Where the next send goes unasked, named as the tray and the Apps page name it.
    const auto usual = registry->usualTarget();
    ASSERT_TRUE(usual && usual->webTab);
    EXPECT_EQ(usual->id(), chat->id());
    EXPECT_EQ(usualPlaceName(currentUsualPlace(*preferences, *registry, *targets)),
              QStringLiteral("Last AI App (%1)").arg(chat->name));

    // The user looks at the other tab; the next send finds the chat again.
    ASSERT_TRUE(switchToTab(tabs, *application, 1, 1));
    sendText(QStringLiteral("second words"), SendChoice{});
    EXPECT_TRUE(
        RealDesktop::waitUntil([&] { return chatTitle() == QStringLiteral("Sent: first words | second words"); }, 20s))
        << "the usual send reached the chat without a picker, stage " << qPrintable(handoff->trace().stage)
        << ", the chat's title " << qPrintable(chatTitle());

    // The browser quits and starts again with other pages in the chat's place: that place is
    // no chat, and the usual place falls back.
    desktop->end(browser);
    started.removeAll(browser);
    QProcess* again =
        startBrowser({QStringLiteral("http://example.org/other"), QStringLiteral("http://example.org/other")}, sites);
    ASSERT_TRUE(again);
    ASSERT_TRUE(applicationOf(qint32(again->processId())));
    EXPECT_FALSE(registry->usualTarget()) << "the old tab's place is not where the next send goes";
}

INSTANTIATE_TEST_SUITE_P(Browsers, RealBrowserChatTest, testing::Values(ChatBrowser::firefox, ChatBrowser::chromium),
                         [](const testing::TestParamInfo<ChatBrowser>& info) { return browserName(info.param); });

} // namespace
} // namespace quorvel::test
