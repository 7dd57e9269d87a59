#include "delivery/ax_readers.h"
#include "delivery/browser_pages.h"
#include "delivery/handoff.h"
#include "delivery/selection_copy.h"
#include "focus_refusing_accessibility.h"
#include "model/agents/running_apps.h"
#include "platform/accessible_browser_tabs.h"
#include "platform/background_queue.h"
#include "platform/key_codes.h"
#include "platform/linux/desktop_workspace.h"
#include "platform/linux/x11/x11_pasteboard.h"
#include "platform/linux/x11/x11_primary_selection.h"
#include "platform/qt/qt_scheduler.h"
#include "support/chat_site.h"
#include "support/focused_text.h"
#include "support/named_elements.h"
#include "support/real_accessibility.h"
#include "support/real_desktop.h"
#include "support/receiver_entry.h"
#include "support/x11_test_client.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xcb/xfixes.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The engine and the copier over the real X server, window manager, clipboard and
// accessibility bus.
class RealHandoffTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        real = std::make_unique<test::RealAccessibility>(desktop->display());
        workspace = std::make_unique<DesktopWorkspace>(desktop->display());
        clipboard = X11Pasteboard::open(desktop->display());
        ASSERT_TRUE(clipboard) << "the X server's clipboard is reachable";
        selection = std::make_unique<X11PrimarySelection>(desktop->display());
        browsers = std::make_unique<AccessibleBrowserTabs>(real->accessibility);
        writer = std::make_unique<PasteboardWriter>(*clipboard, scheduler, concealed);
        targets = std::make_unique<AgentTargets>(*workspace);
        handoff = std::make_unique<Handoff>(HandoffServices{
            *workspace,
            real->accessibility,
            real->poster,
            scheduler,
            *writer,
            *targets,
            timing,
            *browsers,
            InputFinder::FinderServices{
                real->accessibility, real->poster, *workspace, scheduler, remembered,
                [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); }},
            [] { return false; },
            {}});
        copier = std::make_unique<SelectionCopier>(
            SelectionCopyServices{*clipboard, *selection, real->poster, scheduler, *workspace, timing});
    }

    void TearDown() override
    {
        for (QProcess* process : started)
            desktop->end(process);
    }

    // A fresh editor in front, with a home of its own so that the unsaved text it keeps on
    // quitting reaches no later test.
    std::optional<RunningApplication> startEditor()
    {
        homes.emplace_back(std::make_unique<QTemporaryDir>());
        QTemporaryDir& home = *homes.back();
        QProcessEnvironment own;
        own.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        own.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
        own.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
        QProcess* process = desktop->launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
        if (!process)
            return std::nullopt;
        started.append(process);
        return inFront(qint32(process->processId()));
    }

    std::optional<RunningApplication> inFront(qint32 pid)
    {
        std::optional<RunningApplication> app;
        RealDesktop::waitUntil(
            [&] {
                for (const auto& running : workspace->runningApplications())
                    if (running.processIdentifier == pid)
                        app = running;
                return app && isSameApp(*app, workspace->frontmostApplication()) && focusedText(pid).has_value();
            },
            20s);
        return app;
    }

    std::optional<QString> focusedText(qint32 pid) { return test::focusedText(real->accessibility, pid); }

    void type(const QByteArray& letters)
    {
        X11TestClient keyboard(desktop->display());
        for (const char letter : letters)
            keyboard.tapChord({}, keyboard.keycodeOf(letter == ' ' ? XKB_KEY_space : XKB_KEY_a + (letter - 'a')));
        keyboard.sync();
    }
    void chord(std::uint32_t keysym, bool shift = false)
    {
        X11TestClient keyboard(desktop->display());
        QList<std::uint8_t> modifiers{keyboard.keycodeOf(XKB_KEY_Control_L)};
        if (shift)
            modifiers.append(keyboard.keycodeOf(XKB_KEY_Shift_L));
        keyboard.tapChord(modifiers, keyboard.keycodeOf(keysym));
        keyboard.sync();
    }

    // Whether an element of the application is named `name`, looked for among at most a few
    // hundred elements.
    bool showsElementNamed(qint32 pid, const QString& name)
    {
        const AXElement app = real->accessibility.applicationElement(pid);
        Accessibility::setMessagingTimeout(app, 300ms);
        QList<AXElement> stack{app};
        for (int visited = 0; !stack.isEmpty() && visited < 400; ++visited) {
            const AXElement element = stack.takeLast();
            if (real->accessibility.attribute(element, QStringLiteral("AXTitle")) == AXValue(name))
                return true;
            if (const auto children = real->accessibility.attribute(element, QStringLiteral("AXChildren")))
                stack.append(std::get<QList<AXElement>>(*children));
        }
        return false;
    }

    std::optional<DeliveryOutcome> deliver(const Payload& payload, const AgentTarget& target, bool send = false)
    {
        std::optional<DeliveryOutcome> outcome;
        handoff->deliver(payload, target, send, false, {}, [&](DeliveryOutcome ended) { outcome = ended; });
        RealDesktop::waitUntil([&] { return outcome.has_value(); }, 10s);
        return outcome;
    }

    RealDesktop* desktop = nullptr;
    std::unique_ptr<test::RealAccessibility> real;
    std::unique_ptr<DesktopWorkspace> workspace;
    std::unique_ptr<X11Pasteboard> clipboard;
    std::unique_ptr<X11PrimarySelection> selection;
    std::unique_ptr<AccessibleBrowserTabs> browsers;
    QtScheduler scheduler;
    ConcealedTexts concealed;
    Timing timing{scheduler};
    InputFinder::RememberedBoxes remembered;
    std::unique_ptr<PasteboardWriter> writer;
    std::unique_ptr<AgentTargets> targets;
    std::unique_ptr<Handoff> handoff;
    std::unique_ptr<SelectionCopier> copier;
    std::vector<std::unique_ptr<QTemporaryDir>> homes;
    QList<QProcess*> started;
};

TEST_F(RealHandoffTest, HeldModifiersAreReadFromTheServer)
{
    X11TestClient keyboard(desktop->display());
    const auto ctrl = keyboard.keycodeOf(XKB_KEY_Control_L);
    const auto alt = keyboard.keycodeOf(XKB_KEY_Alt_L);
    EXPECT_EQ(real->poster.heldModifierFlags(), 0u);
    keyboard.pressKey(ctrl);
    keyboard.pressKey(alt);
    keyboard.sync();
    EXPECT_EQ(real->poster.heldModifierFlags(), keyFlag::command | keyFlag::option) << "Ctrl is Command, Alt is Option";
    keyboard.releaseKey(alt);
    keyboard.releaseKey(ctrl);
    keyboard.sync();
    EXPECT_EQ(real->poster.heldModifierFlags(), 0u);
}

// Two clients of the clipboard count each new content once, their own writes and clears
// included. (Their contents are read across processes in the tests below: in one thread a
// reader would wait for an owner that cannot answer until it is done.)
TEST_F(RealHandoffTest, EachNewClipboardContentIsCountedOnceOnBothSides)
{
    const auto other = X11Pasteboard::open(desktop->display());
    ASSERT_TRUE(other);
    const qint64 theirs = other->changeCount();
    const qint64 ours = clipboard->changeCount();
    ASSERT_TRUE(clipboard->write({{Pasteboard::textType, QByteArray("ours")}}));
    EXPECT_EQ(clipboard->changeCount(), ours + 1);
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return other->changeCount() == theirs + 1; }, 30s));

    ASSERT_TRUE(other->write({{Pasteboard::textType, QByteArray("theirs")}}));
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return clipboard->changeCount() == ours + 2; }, 30s));
    other->clearContents();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return clipboard->changeCount() == ours + 3; }, 30s));
    RealDesktop::waitUntil([] { return false; }, 200ms);
    EXPECT_EQ(clipboard->changeCount(), ours + 3) << "no content is counted twice";
    EXPECT_EQ(other->changeCount(), theirs + 3);
}

// The editor is brought forward from behind another window, its text is found and focused,
// and what the engine put on the X clipboard is what lands in it.
TEST_F(RealHandoffTest, BringsAnEditorForwardAndPastesTheClipboardIntoIt)
{
    const auto editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    type("word");

    X11TestClient other(desktop->display());
    const xcb_window_t cover = other.create(QRect(0, 0, 800, 600));
    other.map(cover);
    other.sync();
    RealDesktop::waitUntil([&] { return !isSameApp(*editor, workspace->frontmostApplication()); }, 3s);

    const auto outcome = deliver(Payload::Text{QStringLiteral(" pasted by the engine")},
                                 AgentTarget{editor->bundleIdentifier, QStringLiteral("Mousepad"), false, {}, {}});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(false, true)) << qPrintable(handoff->trace().stage);
    EXPECT_EQ(handoff->trace().box, QStringLiteral("message_box"));
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] { return focusedText(editor->processIdentifier) == QStringLiteral("word pasted by the engine"); }, 3s))
        << qPrintable(focusedText(editor->processIdentifier).value_or(QStringLiteral("(none)")));

    // The editor's own copy reaches our clipboard as a new content.
    const qint64 before = clipboard->changeCount();
    chord(XKB_KEY_a);
    chord(XKB_KEY_c);
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return clipboard->changeCount() != before; }, 3s));
    EXPECT_EQ(clipboard->string(), std::optional<QString>(QStringLiteral("word pasted by the engine")));
}

// A text editor takes no picture: the paste changes nothing there and is not reported as
// pasted, and nothing is left to undo.
TEST_F(RealHandoffTest, APictureThatATextEditorDoesNotTakeIsNotReportedAsPasted)
{
    const auto editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    type("word");
    ASSERT_TRUE(
        RealDesktop::waitUntil([&] { return focusedText(editor->processIdentifier) == QStringLiteral("word"); }, 3s));
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(200, 60, 60));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));

    // The verdict comes within the two seconds after the paste that the README promises.
    std::optional<DeliveryOutcome> outcome;
    QElapsedTimer sincePaste;
    handoff->deliver(Payload::Image{png, QSizeF(40, 30), std::nullopt},
                     AgentTarget{editor->bundleIdentifier, QStringLiteral("Mousepad"), false, {}, {}}, false, false, {},
                     [&](DeliveryOutcome ended) { outcome = ended; });
    RealDesktop::waitUntil(
        [&] {
            if (!sincePaste.isValid() && handoff->lastPaste)
                sincePaste.start();
            return outcome.has_value();
        },
        10s);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(false, false)) << qPrintable(handoff->trace().stage);
    EXPECT_EQ(handoff->trace().stage, QStringLiteral("not_taken"));
    ASSERT_TRUE(sincePaste.isValid());
    EXPECT_LE(sincePaste.elapsed(), 2300) << "told within two seconds of the paste";
    EXPECT_EQ(focusedText(editor->processIdentifier), QStringLiteral("word"));
    EXPECT_FALSE(handoff->lastPaste);
}

// Without a window manager the focused window is the front one: a send goes into the editor
// that runs, and starts no second one.
TEST_F(RealHandoffTest, PastesIntoTheFocusedEditorOnceTheWindowManagerQuit)
{
    const auto editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    type("word");
    ASSERT_TRUE(
        RealDesktop::waitUntil([&] { return focusedText(editor->processIdentifier) == QStringLiteral("word"); }, 3s));
    desktop->stopWindowManager();
    struct Restart {
        RealDesktop* desktop;
        ~Restart() { desktop->startWindowManager(); }
    } restart{desktop};
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto running = workspace->runningApplications();
            return std::any_of(running.cbegin(), running.cend(), [&](const RunningApplication& app) {
                return app.processIdentifier == editor->processIdentifier;
            });
        },
        5s))
        << "the editor still runs";

    QElapsedTimer took;
    took.start();
    const auto outcome = deliver(Payload::Text{QStringLiteral(" pasted")},
                                 AgentTarget{editor->bundleIdentifier, QStringLiteral("Mousepad"), false, {}, {}});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(false, true)) << qPrintable(handoff->trace().stage);
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] { return focusedText(editor->processIdentifier) == QStringLiteral("word pasted"); }, 3s))
        << qPrintable(focusedText(editor->processIdentifier).value_or(QStringLiteral("(none)")));
    EXPECT_TRUE(isSameApp(*editor, workspace->frontmostApplication())) << "the focused editor is in front";
}

TEST_F(RealHandoffTest, CopiesTheEditorsSelectionAndLeavesTheUsersClipboardAsItWas)
{
    const auto editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const Pasteboard::Contents users{{Pasteboard::textType, QByteArray("the user's own")}};
    ASSERT_TRUE(clipboard->write(users));
    type("alpha beta");
    chord(XKB_KEY_a);
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] { return selection->selectedText(editor->processIdentifier).text == QStringLiteral("alpha beta"); }, 3s))
        << "the editor holds the desktop's selection";

    // The selection is the editor's: it is read without a key and the clipboard stays.
    const qint64 before = clipboard->changeCount();
    std::optional<std::optional<QString>> text;
    copier->copySelectedText([&](const SelectionReading& copied) { text = copied.text; });
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return text.has_value(); }, 3s));
    EXPECT_EQ(*text, std::optional<QString>(QStringLiteral("alpha beta")));
    EXPECT_EQ(clipboard->changeCount(), before);

    // Where the desktop keeps no selection, the editor is asked to copy instead.
    struct NoSelection final : TextSelection {
        SelectionReading selectedText(qint32) override { return {}; }
    } none;
    SelectionCopier chordOnly(SelectionCopyServices{*clipboard, none, real->poster, scheduler, *workspace, timing});
    text.reset();
    chordOnly.copySelectedText([&](const SelectionReading& copied) { text = copied.text; });
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return text.has_value(); }, 5s));
    EXPECT_EQ(*text, std::optional<QString>(QStringLiteral("alpha beta")));
    EXPECT_EQ(clipboard->string(), std::optional<QString>(QStringLiteral("the user's own")))
        << "the user's clipboard is back";

    // What is back is pasted as the user's own by the editor.
    chord(XKB_KEY_End);
    chord(XKB_KEY_v);
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] { return focusedText(editor->processIdentifier) == QStringLiteral("alpha betathe user's own"); }, 3s))
        << qPrintable(focusedText(editor->processIdentifier).value_or(QStringLiteral("(none)")));
}

TEST_F(RealHandoffTest, APastedPictureBecomesAnAttachmentThatIsTakenBack)
{
    ASSERT_TRUE(installReceiverEntry(QStringLiteral(QUORVEL_PICTURE_RECEIVER)));
    QProcess* process = desktop->launch(QStringLiteral(QUORVEL_PICTURE_RECEIVER));
    ASSERT_TRUE(process) << "the test's own picture receiver is built with the tests";
    started.append(process);
    const auto receiver = inFront(qint32(process->processId()));
    ASSERT_TRUE(receiver) << "the receiver's window appears with its box focused";

    // Noise compresses badly: the picture is larger than most replies, about a megabyte.
    QImage picture(700, 500, QImage::Format_RGB32);
    QRandomGenerator noise(7);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, noise.generate() | 0xff000000u);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    const auto outcome = deliver(Payload::Image{png.data(), QSizeF(700, 500), {}},
                                 AgentTarget{receiver->bundleIdentifier, QStringLiteral("Receiver"), false, {}, {}});
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(false, true)) << qPrintable(handoff->trace().stage);
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] { return showsElementNamed(receiver->processIdentifier, QStringLiteral("Picture 700x500")); }, 5s))
        << "the picture arrived whole, as a chip";
    ASSERT_TRUE(handoff->lastPicture) << "the box's attachments were recorded before the paste";
    EXPECT_TRUE(handoff->lastPicture->before.buttons.isEmpty());

    AttachmentWatch watch(real->accessibility, scheduler);
    std::optional<bool> removed;
    watch.removeNewAttachment(handoff->lastPicture->before, [&](bool gone) { removed = gone; });
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return removed.has_value(); }, 5s));
    EXPECT_TRUE(*removed);
    EXPECT_FALSE(showsElementNamed(receiver->processIdentifier, QStringLiteral("Picture 700x500")));
}

TEST_F(RealHandoffTest, SwitchesABrowserToTheChatTabPastesAndSends)
{
    LocalSite site({{QStringLiteral("/other"),
                     "<!doctype html><html><head><title>Other</title></head><body><p>Elsewhere</p></body></html>"},
                    {QStringLiteral("/chat"),
                     "<!doctype html><html><head><title>Chat</title></head><body>"
                     "<textarea id='box' placeholder='Message' rows='3' style='width:90%' autofocus></textarea>"
                     "<script>document.getElementById('box').addEventListener('keydown', e => {"
                     " if (e.key === 'Enter' && !e.shiftKey) { e.preventDefault();"
                     " document.title = 'Sent: ' + e.target.value; } });</script></body></html>"}});
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    QFile prefs(QDir(profile.path()).filePath(QStringLiteral("user.js")));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                "user_pref(\"app.update.enabled\", false);\n");
    prefs.close();
    const QString other = QStringLiteral("http://localhost:%1/other").arg(site.port());
    const QString chat = QStringLiteral("http://127.0.0.1:%1/chat").arg(site.port());
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    QProcess* process =
        desktop->launch(QStringLiteral("firefox-esr"),
                        {QStringLiteral("-no-remote"), QStringLiteral("-profile"), profile.path(), other, chat}, extra);
    if (!process)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed";
    started.append(process);
    const qint32 pid = qint32(process->processId());

    // Both tabs are listed once loaded; the first one is in front.
    std::optional<WebTab> chatTab;
    const auto listed = [&] {
        const auto lines = browsers->tabList(QStringLiteral("org.mozilla.firefox"), pid, BrowserFamily::accessible);
        for (const QString& line : lines.value_or(QString()).split(QLatin1Char('\n')))
            if (const auto tab = parseTabLine(line); tab && tab->url == chat)
                chatTab = tab;
        return chatTab.has_value() && lines->contains(other);
    };
    ASSERT_TRUE(RealDesktop::waitUntil(listed, 30s)) << "the browser shows its tabs and their addresses";
    EXPECT_EQ(chatTab->title, QStringLiteral("Chat"));
    EXPECT_EQ(browsers->frontTab(QStringLiteral("org.mozilla.firefox"), pid, BrowserFamily::accessible),
              BrowserReader::Result::page(QStringLiteral("Other"), other));

    const auto outcome =
        deliver(Payload::Text{QStringLiteral("hello from the engine")},
                AgentTarget{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Chat"), false, chatTab, {}}, true);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(handoff->trace().stage, QStringLiteral("sent"));
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(true, true));
    EXPECT_EQ(focusedText(pid), std::optional<QString>(QStringLiteral("hello from the engine")))
        << "the pasted text is in the page's box";
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] {
            return browsers->frontTab(QStringLiteral("org.mozilla.firefox"), pid, BrowserFamily::accessible).title() ==
                QStringLiteral("Sent: hello from the engine");
        },
        3s))
        << "the page's own script saw the Return";
}

// A chat page as users meet it: the box without the focus after a click elsewhere on the
// page, another tab in front, and a pasted picture shown in the thread above the box, with
// no remove button.
TEST_F(RealHandoffTest, PastesIntoAChatPageWhoseBoxLostTheFocusAndSeesThePictureArrive)
{
    LocalSite site({{QStringLiteral("/other"),
                     "<!doctype html><html><head><title>Other</title></head><body><p>Elsewhere</p></body></html>"},
                    {QStringLiteral("/chat"),
                     "<!doctype html><html><head><title>Chat</title></head>"
                     "<body style='margin:0;height:96vh;display:flex;flex-direction:column'>"
                     "<div id='thread' style='flex:1;overflow:auto'><p>Earlier messages</p></div>"
                     "<textarea id='box' placeholder='Message the assistant' rows='3' style='width:90%'></textarea>"
                     "<div style='height:240px'><p>Answers can be wrong.</p></div>"
                     "<script>document.getElementById('box').addEventListener('paste', e => {"
                     " for (const item of e.clipboardData.items) { if (!item.type.startsWith('image/')) continue;"
                     "  e.preventDefault(); const picture = new Image(); picture.alt = 'Pasted picture';"
                     "  picture.src = URL.createObjectURL(item.getAsFile());"
                     "  document.getElementById('thread').appendChild(picture); } });</script>"
                     "</body></html>"}});
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    QFile prefs(QDir(profile.path()).filePath(QStringLiteral("user.js")));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                "user_pref(\"app.update.enabled\", false);\n");
    prefs.close();
    const QString other = QStringLiteral("http://localhost:%1/other").arg(site.port());
    const QString chat = QStringLiteral("http://127.0.0.1:%1/chat").arg(site.port());
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    QProcess* process =
        desktop->launch(QStringLiteral("firefox-esr"),
                        {QStringLiteral("-no-remote"), QStringLiteral("-profile"), profile.path(), other, chat}, extra);
    if (!process)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed";
    started.append(process);
    const qint32 pid = qint32(process->processId());
    std::optional<WebTab> chatTab;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto lines = browsers->tabList(QStringLiteral("org.mozilla.firefox"), pid, BrowserFamily::accessible);
            for (const QString& line : lines.value_or(QString()).split(QLatin1Char('\n')))
                if (const auto tab = parseTabLine(line); tab && tab->url == chat)
                    chatTab = tab;
            return chatTab.has_value();
        },
        30s));
    const AgentTarget target{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Chat"), false, chatTab, {}};
    // A browser still starting may not switch its tabs in time: the first send is tried again.
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] { return deliver(Payload::Text{QStringLiteral("first")}, target) == DeliveryOutcome::pasted(false, true); },
        60s))
        << "the chat tab comes to the front and takes the text";
    const auto box = remembered.box(pid);
    ASSERT_TRUE(box) << "the box was found";
    Accessibility::setMessagingTimeout(*box, 1s);
    std::optional<QRectF> boxFrame;
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return (boxFrame = axFrame(real->accessibility, *box)).has_value(); }));
    const auto boxText = [&] {
        return real->accessibility.attribute(*box, QStringLiteral("AXValue")).value_or(AXValue(QString()));
    };
    ASSERT_EQ(boxText(), AXValue(QStringLiteral("first")));

    // The user clicks on the page below the box: the page keeps the focus, not the box.
    const auto clickBelowTheBox = [&] {
        X11TestClient pointer(desktop->display());
        pointer.click(QPoint(int(boxFrame->center().x()), int(boxFrame->bottom() + 120)));
        pointer.sync();
        return RealDesktop::waitUntil(
            [&] {
                const auto focused =
                    axElementAttribute(real->accessibility, real->accessibility.applicationElement(pid),
                                       QStringLiteral("AXFocusedUIElement"));
                return !focused || *focused != *box;
            },
            3s);
    };
    ASSERT_TRUE(clickBelowTheBox());
    // The area selector over the whole screen, then the picker in front, as when the chat was
    // chosen after a capture.
    X11TestClient panels(desktop->display());
    {
        const xcb_window_t overlay =
            panels.create(QRect(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight), true);
        panels.map(overlay);
        panels.sync();
        RealDesktop::waitUntil([] { return false; }, 1500ms);
        xcb_destroy_window(panels.connection, overlay);
        panels.sync();
    }
    const xcb_window_t picker = panels.create(QRect(0, 0, 300, 200));
    panels.map(picker);
    panels.sync();
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto front = workspace->frontmostApplication();
            return !front || front->processIdentifier != pid;
        },
        3s));
    auto outcome = deliver(Payload::Text{QStringLiteral(" second")}, target);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(false, true)) << qPrintable(handoff->trace().stage);
    EXPECT_EQ(boxText(), AXValue(QStringLiteral("first second"))) << "the text landed in the box";

    ASSERT_TRUE(clickBelowTheBox());
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(QColor(40, 90, 200));
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&png, "PNG"));
    outcome = deliver(Payload::Image{png.data(), QSizeF(60, 40), {}}, target);
    ASSERT_TRUE(outcome);
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return showsElementNamed(pid, QStringLiteral("Pasted picture")); }, 3s))
        << "the page shows the picture in its thread";
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(false, true)) << qPrintable(handoff->trace().stage);
    EXPECT_EQ(handoff->trace().stage, QStringLiteral("pasted")) << "seen arriving, not only taken on trust";
}

// A window of this process over `area` that lets every click through to what lies under it,
// as a capture's flight does.
void showClickThroughWindow(X11TestClient& x11, QRect area)
{
    const xcb_window_t window = x11.create(area, true);
    x11.setAtoms(window, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_NORMAL"});
    x11.setCardinals(window, "_NET_WM_PID", {quint32(QCoreApplication::applicationPid())});
    std::free(xcb_xfixes_query_version_reply(
        x11.connection, xcb_xfixes_query_version(x11.connection, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION),
        nullptr));
    const xcb_xfixes_region_t nothing = xcb_generate_id(x11.connection);
    xcb_xfixes_create_region(x11.connection, nothing, 0, nullptr);
    constexpr std::uint8_t inputShape = 2;
    xcb_xfixes_set_window_shape_region(x11.connection, window, inputShape, 0, 0, nothing);
    xcb_xfixes_destroy_region(x11.connection, nothing);
    x11.map(window);
    x11.sync();
}

// A chat page whose box lost the focus to a click below its composer, in both browser
// families, with a window of this process still over the box. The browser refuses the
// request to focus the box, so only a click on the box puts the paste there.
class RealChatClickTest : public RealHandoffTest, public testing::WithParamInterface<ChatBrowser> { };

TEST_P(RealChatClickTest, APasteLandsInAnUnfocusedComposerBoxByAClickWhenTheFocusRequestIsRefused)
{
    LocalSite sites({{QStringLiteral("claude.ai/chat"), composerChatPage()}});
    QTemporaryDir profile;
    ASSERT_TRUE(profile.isValid());
    QProcess* browser =
        launchBrowser(*desktop, GetParam(), profile.path(), {QStringLiteral("http://claude.ai/chat")}, sites);
    if (!browser)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "the browser is not installed";
    started.append(browser);
    const auto pid = qint32(browser->processId());
    const AXElement page = real->accessibility.applicationElement(pid);
    Accessibility::setMessagingTimeout(page, 1s);
    std::optional<AXElement> box;
    std::optional<QRect> boxFrame;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            box = findNamed(real->accessibility, page, QStringLiteral("Write your prompt to Claude"));
            boxFrame = box ? placedFrameOf(real->accessibility, *box) : std::nullopt;
            return boxFrame.has_value();
        },
        60s))
        << "the browser shows the chat page";
    std::optional<RunningApplication> app;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto front = workspace->frontmostApplication();
            if (front && front->processIdentifier == pid)
                app = front;
            return app.has_value();
        },
        10s));

    X11TestClient pointer(desktop->display());
    pointer.click(QPoint(boxFrame->center().x(), boxFrame->bottom() + 160));
    pointer.sync();
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto focused = focusedElement(real->accessibility, pid);
            return !focused || *focused != *box;
        },
        5s))
        << "the box lost the focus";

    X11TestClient flight(desktop->display());
    showClickThroughWindow(flight, boxFrame->adjusted(-40, -40, 40, 40));
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto over = real->windowList.windowAt(boxFrame->center());
            return over && over->ownerPid == qint32(QCoreApplication::applicationPid());
        },
        3s))
        << "the window list names this process's window over the box";

    FocusRefusingAccessibility refusing(real->accessibility);
    Handoff clicking(HandoffServices{
        *workspace,
        refusing,
        real->poster,
        scheduler,
        *writer,
        *targets,
        timing,
        *browsers,
        InputFinder::FinderServices{
            refusing, real->poster, *workspace, scheduler, remembered,
            [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); }},
        [] { return false; },
        {}});
    std::optional<DeliveryOutcome> outcome;
    clicking.deliver(Payload::Text{QStringLiteral("clicked into place")},
                     AgentTarget{app->bundleIdentifier, QStringLiteral("Claude"), false, {}, {}}, false, false, {},
                     [&](DeliveryOutcome ended) { outcome = ended; });
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return outcome.has_value(); }, 15s));
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(false, true)) << qPrintable(clicking.trace().stage);
    EXPECT_EQ(clicking.trace().how, QStringLiteral("click"));
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] { return textOf(real->accessibility, *box) == QStringLiteral("clicked into place"); }, 3s))
        << qPrintable(textOf(real->accessibility, *box).value_or(QStringLiteral("(none)")));
}

INSTANTIATE_TEST_SUITE_P(Browsers, RealChatClickTest, testing::Values(ChatBrowser::firefox, ChatBrowser::chromium),
                         [](const testing::TestParamInfo<ChatBrowser>& info) { return browserName(info.param); });

} // namespace
} // namespace quorvel::test
