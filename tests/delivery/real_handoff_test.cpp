#include "delivery/handoff.h"
#include "model/agents/running_apps.h"
#include "platform/background_queue.h"
#include "platform/key_codes.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/desktop_workspace.h"
#include "platform/linux/unavailable_browser_scripting.h"
#include "platform/linux/x11/x11_window_list.h"
#include "platform/linux/x11/x11_window_raiser.h"
#include "platform/linux/x11/xtest_event_poster.h"
#include "platform/qt/qt_pasteboard.h"
#include "platform/qt/qt_scheduler.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The engine over the real X server, window manager and accessibility bus.
class RealHandoffTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        windowList = std::make_unique<X11WindowList>(desktop->display());
        raiser = std::make_unique<X11WindowRaiser>(desktop->display());
        accessibility =
            std::make_unique<AtspiAccessibility>(*windowList, [this](quint32 window) { return raiser->raise(window); });
        poster = std::make_unique<XTestEventPoster>(desktop->display());
        workspace = std::make_unique<DesktopWorkspace>(desktop->display());
    }

    RealDesktop* desktop = nullptr;
    std::unique_ptr<X11WindowList> windowList;
    std::unique_ptr<X11WindowRaiser> raiser;
    std::unique_ptr<AtspiAccessibility> accessibility;
    std::unique_ptr<XTestEventPoster> poster;
    std::unique_ptr<DesktopWorkspace> workspace;
};

TEST_F(RealHandoffTest, HeldModifiersAreReadFromTheServer)
{
    X11TestClient keyboard(desktop->display());
    const auto ctrl = keyboard.keycodeOf(XKB_KEY_Control_L);
    const auto alt = keyboard.keycodeOf(XKB_KEY_Alt_L);
    EXPECT_EQ(poster->heldModifierFlags(), 0u);
    keyboard.pressKey(ctrl);
    keyboard.pressKey(alt);
    keyboard.sync();
    EXPECT_EQ(poster->heldModifierFlags(), keyFlag::command | keyFlag::option) << "Ctrl is Command, Alt is Option";
    keyboard.releaseKey(alt);
    keyboard.releaseKey(ctrl);
    keyboard.sync();
    EXPECT_EQ(poster->heldModifierFlags(), 0u);
}

// The editor is brought forward from behind another window, its text is found and focused,
// and the timed paste chord lands in it. The test process's clipboard lives on the offscreen
// platform, so what is pasted is what the editor copied itself.
TEST_F(RealHandoffTest, BringsAnEditorForwardAndPastesIntoIt)
{
    // A home of its own, so that the unsaved text it keeps on quitting reaches no later test.
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment own;
    own.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    own.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    own.insert(QStringLiteral("XDG_CACHE_HOME"), home.filePath(QStringLiteral("cache")));
    QProcess* process = desktop->launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
    if (!process)
        GTEST_SKIP() << "mousepad is not installed";
    const auto pid = qint32(process->processId());
    std::optional<RunningApplication> editor;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            for (const auto& app : workspace->runningApplications())
                if (app.processIdentifier == pid)
                    editor = app;
            return editor && isSameApp(*editor, workspace->frontmostApplication());
        },
        20s))
        << "the editor's window appears and is active";

    X11TestClient keyboard(desktop->display());
    for (const char letter : QByteArray("word"))
        keyboard.tapChord({}, keyboard.keycodeOf(XKB_KEY_a + (letter - 'a')));
    const auto ctrl = keyboard.keycodeOf(XKB_KEY_Control_L);
    keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_a));
    keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_c));
    keyboard.tapChord({ctrl}, keyboard.keycodeOf(XKB_KEY_End));
    keyboard.sync();

    // Another window in front of it.
    X11TestClient other(desktop->display());
    const xcb_window_t cover = other.create(QRect(0, 0, 800, 600));
    other.map(cover);
    other.sync();
    RealDesktop::waitUntil([&] { return !isSameApp(*editor, workspace->frontmostApplication()); }, 3s);

    QtScheduler scheduler;
    QtPasteboard pasteboard;
    ConcealedTexts concealed;
    PasteboardWriter writer(pasteboard, scheduler, concealed);
    AgentTargets targets(*workspace);
    Timing timing(scheduler);
    UnavailableBrowserScripting browsers;
    InputFinder::RememberedBoxes remembered;
    Handoff handoff{HandoffServices{
        *workspace,
        *accessibility,
        *poster,
        scheduler,
        writer,
        targets,
        timing,
        browsers,
        InputFinder::FinderServices{
            *accessibility, *poster, *workspace, scheduler, remembered,
            [](std::function<void()> work) { runInBackground(QualityOfService::userInitiated, std::move(work)); }},
        [] { return false; },
        {}}};
    std::optional<DeliveryOutcome> outcome;
    handoff.deliver(Payload::Text{QStringLiteral("ignored")},
                    AgentTarget{editor->bundleIdentifier, QStringLiteral("Mousepad"), false, {}, {}}, false, false, {},
                    [&](DeliveryOutcome ended) { outcome = ended; });
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return outcome.has_value(); }, 8s));
    EXPECT_EQ(*outcome, DeliveryOutcome::pasted(false, true)) << qPrintable(handoff.trace().stage);
    EXPECT_EQ(handoff.trace().box, QStringLiteral("message_box"));

    const auto text = [&] {
        const AXElement app = accessibility->applicationElement(pid);
        Accessibility::setMessagingTimeout(app, 300ms);
        const auto focused = accessibility->attribute(app, QStringLiteral("AXFocusedUIElement"));
        const auto value =
            focused ? accessibility->attribute(std::get<AXElement>(*focused), QStringLiteral("AXValue")) : std::nullopt;
        return value ? std::get<QString>(*value) : QString();
    };
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return text() == QStringLiteral("wordword"); }, 3s)) << qPrintable(text());
    desktop->end(process);
}

} // namespace
} // namespace quorvel::test
