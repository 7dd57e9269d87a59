#include "delivery/ax_readers.h"
#include "delivery/box_focusing.h"
#include "delivery/window_listing.h"
#include "platform/background_queue.h"
#include "platform/key_codes.h"
#include "platform/qt/qt_scheduler.h"
#include "platform/sim/sim_workspace.h"
#include "support/real_accessibility.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;
using InputFinder::FindOutcome;
using InputFinder::Result;

// Real applications under Xvfb, read and driven through the accessibility bus and the X
// server only, as the application does on a desktop.
class RealMessageBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        real = std::make_unique<test::RealAccessibility>(desktop->display());
        ASSERT_TRUE(real->accessibility.isProcessTrusted()) << "the accessibility bus is reachable";
    }

    // The started application as the workspace would list it, in front.
    RunningApplication inFront(QProcess* process, const QString& identifier)
    {
        RunningApplication started;
        started.bundleIdentifier = identifier;
        started.localizedName = identifier;
        started.processIdentifier = qint32(process->processId());
        const RunningApplication application = workspace.launch(started);
        workspace.bringToFront(application.processIdentifier);
        return application;
    }

    // Waits until the application shows a window whose title holds `title`, and until the
    // window stays where it is: an editor may move or resize its window after mapping it
    // (restored geometry), which would leave a frame read too early pointing elsewhere.
    std::optional<AppWindow> waitForWindow(const RunningApplication& application, const QString& title)
    {
        const auto read = [&]() -> std::optional<AppWindow> {
            for (const AppWindow& window : listWindows(real->accessibility, application))
                if (window.title.contains(title))
                    return window;
            return std::nullopt;
        };
        std::optional<AppWindow> found;
        QElapsedTimer unchanged;
        RealDesktop::waitUntil(
            [&] {
                const auto now = read();
                if (!now || !found || now->frame != found->frame)
                    unchanged.start();
                found = now;
                return found && unchanged.hasExpired(400);
            },
            20s);
        return found;
    }

    FindOutcome findBox(const RunningApplication& application, QRectF* frame = nullptr)
    {
        std::optional<FindOutcome> outcome;
        std::optional<QRectF> reported;
        const InputFinder::FinderServices services{
            real->accessibility, real->poster, workspace, scheduler, remembered, [](std::function<void()> work) {
                runInBackground(QualityOfService::userInitiated, std::move(work));
            }};
        InputFinder::find(
            services, application, [&](QRectF boxFrame) { reported = boxFrame; },
            [&](FindOutcome found) { outcome = found; });
        EXPECT_TRUE(RealDesktop::waitUntil([&] { return outcome.has_value(); }, 8s));
        if (frame && reported)
            *frame = *reported;
        return outcome.value_or(FindOutcome{});
    }

    // An attribute of the application's focused element, read back through the bus.
    QString ofFocused(const RunningApplication& application, const QString& name)
    {
        const AXElement element = real->accessibility.applicationElement(application.processIdentifier);
        Accessibility::setMessagingTimeout(element, 300ms);
        const auto focused = real->accessibility.attribute(element, QStringLiteral("AXFocusedUIElement"));
        if (!focused)
            return {};
        const auto value = real->accessibility.attribute(std::get<AXElement>(*focused), name);
        return value ? std::get<QString>(*value) : QString();
    }
    QString focusedText(const RunningApplication& application)
    {
        return ofFocused(application, QStringLiteral("AXValue"));
    }

    void type(const QByteArray& letters)
    {
        X11TestClient keyboard(desktop->display());
        for (const char letter : letters)
            keyboard.tapChord({}, keyboard.keycodeOf(XKB_KEY_a + (letter - 'a')));
        keyboard.sync();
    }

    RealDesktop* desktop = nullptr;
    QtScheduler scheduler;
    sim::SimWorkspace workspace{scheduler};
    std::unique_ptr<test::RealAccessibility> real;
    InputFinder::RememberedBoxes remembered;
};

TEST_F(RealMessageBoxTest, findsAndFocusesTheTextOfAnEditor)
{
    QProcess* process = desktop->launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")});
    if (!process)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const RunningApplication editor = inFront(process, QStringLiteral("org.xfce.mousepad"));

    const auto window = waitForWindow(editor, QStringLiteral("Mousepad"));
    ASSERT_TRUE(window) << "the window list names the editor's window";
    EXPECT_GT(window->frame.width(), 100);
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return focusedWindow(real->accessibility, editor).has_value(); }, 5s));

    // Another window over the editor; raising the editor's window brings it back.
    X11TestClient other(desktop->display());
    const QPointF middle = window->frame.center();
    const QRect coverFrame = window->frame.toRect().adjusted(-20, -20, 20, 20);
    const xcb_window_t cover = other.create(coverFrame);
    other.setCardinals(cover, "_NET_WM_PID", {quint32(QCoreApplication::applicationPid())});
    // Placed where asked, as the user would have put it (user position and size).
    other.setCardinals(cover, "WM_NORMAL_HINTS",
                       {1 | 2, quint32(coverFrame.x()), quint32(coverFrame.y()), quint32(coverFrame.width()),
                        quint32(coverFrame.height()), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                       XCB_ATOM_WM_SIZE_HINTS);
    other.map(cover);
    other.sync();
    const auto frontOwner = [&] {
        const auto front = real->windowList.windowAt(middle);
        return front ? front->ownerPid : std::nullopt;
    };
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return frontOwner() != editor.processIdentifier; }, 3s));
    const AppWindow moved{window->title, window->frame.translated(2, -2)};
    EXPECT_TRUE(raiseWindow(real->accessibility, moved, editor)) << "found again after moving by 2 points";
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return frontOwner() == editor.processIdentifier; }, 3s));

    QRectF boxFrame;
    EXPECT_EQ(findBox(editor, &boxFrame).result, Result::messageBox);
    EXPECT_TRUE(window->frame.contains(boxFrame)) << "the text lies inside its window";
    EXPECT_EQ(findBox(editor).how, QStringLiteral("remembered"));

    // The editor names its editable elements in one message, the box among them and none
    // of its menus' items, so the search walks only the way to them.
    const AXElement editorElement = real->accessibility.applicationElement(editor.processIdentifier);
    Accessibility::setMessagingTimeout(editorElement, 300ms);
    const auto shown = axElementAttribute(real->accessibility, editorElement, QStringLiteral("AXFocusedWindow"));
    ASSERT_TRUE(shown);
    const auto editable = real->accessibility.editableElements(*shown, 100);
    ASSERT_TRUE(editable);
    const auto box = remembered.box(editor.processIdentifier);
    ASSERT_TRUE(box);
    EXPECT_TRUE(editable->contains(*box));
    for (const AXElement& element : *editable)
        EXPECT_NE(axStringAttribute(real->accessibility, element, QStringLiteral("AXRole")),
                  QStringLiteral("AXMenuItem"));

    type("hello");
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return focusedText(editor).contains(QStringLiteral("hello")); }, 3s))
        << "typing lands in the box";
    const auto caret = InputFinder::caretRect(real->accessibility, editor.processIdentifier);
    ASSERT_TRUE(caret) << "the caret after the typed word is found on screen";
    EXPECT_TRUE(boxFrame.contains(caret->center()));

    // Ctrl+Home from the key codes of the application's own vocabulary moves the caret home.
    const auto caretOffset = [&] {
        const AXElement application = real->accessibility.applicationElement(editor.processIdentifier);
        Accessibility::setMessagingTimeout(application, 300ms);
        const auto focused = real->accessibility.attribute(application, QStringLiteral("AXFocusedUIElement"));
        const auto range = focused
            ? real->accessibility.attribute(std::get<AXElement>(*focused), QStringLiteral("AXSelectedTextRange"))
            : std::nullopt;
        return range ? std::get<AXTextRange>(*range).location : qint64(-1);
    };
    EXPECT_EQ(caretOffset(), 5);
    constexpr quint32 homeKey = 115;
    ASSERT_TRUE(real->poster.postKeyEvent(homeKey, true, keyFlag::command));
    ASSERT_TRUE(real->poster.postKeyEvent(homeKey, false, keyFlag::command));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return caretOffset() == 0; }, 3s));
    desktop->end(process);
}

// Qt shows a plain widget opened as a window with a filler role, not a frame; it is the
// application's window all the same.
TEST_F(RealMessageBoxTest, findsTheBoxInAWindowThatIsAPlainWidget)
{
    QProcess* process = desktop->launch(QStringLiteral(QUORVEL_PICTURE_RECEIVER), {QStringLiteral("--plain-window")});
    ASSERT_NE(process, nullptr);
    const RunningApplication receiver = inFront(process, QStringLiteral("quorvel_picture_receiver"));

    const auto window = waitForWindow(receiver, QStringLiteral("Picture receiver"));
    ASSERT_TRUE(window) << "the window list names the plain window";
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedWindow(real->accessibility, receiver).has_value(); }, 5s));

    QRectF boxFrame;
    EXPECT_EQ(findBox(receiver, &boxFrame).result, Result::messageBox);
    // The window manager may still have been placing the window when it was first listed.
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto placed = waitForWindow(receiver, QStringLiteral("Picture receiver"));
            return placed && placed->frame.contains(boxFrame);
        },
        3s))
        << "the box lies inside its window";
    // Remembered only while the box is still known to lie in that same window.
    EXPECT_EQ(findBox(receiver).how, QStringLiteral("remembered"));
    desktop->end(process);
}

TEST_F(RealMessageBoxTest, findsTheChatBoxOfAWebPageAndFocusesIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString profile = folder.filePath(QStringLiteral("profile"));
    QDir().mkpath(profile);
    QFile prefs(QDir(profile).filePath(QStringLiteral("user.js")));
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                "user_pref(\"datareporting.healthreport.uploadEnabled\", false);\n"
                "user_pref(\"toolkit.telemetry.enabled\", false);\n"
                "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                "user_pref(\"app.update.enabled\", false);\n");
    prefs.close();
    QFile page(folder.filePath(QStringLiteral("chat.html")));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    // A chat page: a search field with the focus at the top, the transcript, the box below.
    page.write("<!doctype html><html><head><title>Team chat</title></head>"
               "<body style='margin:0;height:96vh;display:flex;flex-direction:column'>"
               "<input type='search' placeholder='Search conversations' autofocus style='width:300px'>"
               "<div style='flex:1'>Earlier messages</div>"
               "<textarea placeholder='Message the assistant' rows='3' style='width:90%'></textarea>"
               "</body></html>");
    page.close();

    QProcess* process =
        desktop->launch(QStringLiteral("firefox-esr"),
                        {QStringLiteral("-no-remote"), QStringLiteral("-profile"), profile,
                         QUrl::fromLocalFile(page.fileName()).toString()},
                        [] {
                            QProcessEnvironment extra;
                            extra.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
                            return extra;
                        }());
    if (!process)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed";
    const RunningApplication browser = inFront(process, QStringLiteral("org.mozilla.firefox"));

    const auto window = waitForWindow(browser, QStringLiteral("Team chat"));
    ASSERT_TRUE(window) << "the window list names the page's window";
    // The page is laid out once one search finds the box.
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            InputFinder::RememberedBoxes scratch;
            const AXElement application = real->accessibility.applicationElement(browser.processIdentifier);
            Accessibility::setMessagingTimeout(application, 300ms);
            return InputFinder::findBox(real->accessibility, scratch, application, [&] { return scheduler.now(); })
                .has_value();
        },
        10s));

    real->poster.warpPointer(QPointF(5, 5));
    QRectF boxFrame;
    const FindOutcome outcome = findBox(browser, &boxFrame);
    EXPECT_EQ(outcome.result, Result::messageBox) << "the search field had the focus; the box took it";
    // The browser moves its focus a moment after it is asked, so a click may come first.
    EXPECT_TRUE(outcome.how == QLatin1String("set_focus") || outcome.how == QLatin1String("click"))
        << outcome.how.toStdString();
    EXPECT_EQ(real->poster.pointerLocation(), QPointF(5, 5)) << "the pointer is back where it was";
    EXPECT_GT(boxFrame.top(), window->frame.center().y()) << "the box low in the page, not the search field";

    // What a click there would hit is the box or a piece of it.
    const AXElement systemWide = real->accessibility.systemWideElement();
    Accessibility::setMessagingTimeout(systemWide, 300ms);
    auto hit = real->accessibility.elementAtPosition(systemWide, boxFrame.center());
    const auto box = remembered.box(browser.processIdentifier);
    ASSERT_TRUE(box);
    for (int level = 0; hit && *hit != *box && level < 5; ++level) {
        const auto parent = real->accessibility.attribute(*hit, QStringLiteral("AXParent"));
        hit = parent ? std::optional(std::get<AXElement>(*parent)) : std::nullopt;
    }
    EXPECT_TRUE(hit) << "the hit test reaches the box";

    type("hi");
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return focusedText(browser) == QStringLiteral("hi"); }, 3s))
        << "typing lands in the chat box";
    desktop->end(process);
}

} // namespace
} // namespace quorvel::test
