// The Send list's rows that take what the user already has, on a real desktop: the list has
// the keys while it is open, yet "Selected text" (T), "Selected text with link" (K) and
// "This page" (L) act on the application it was opened over, in Firefox ESR, in Chromium
// and in a text editor.

#include "platform/accessible_browser_tabs.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/desktop_workspace.h"
#include "platform/linux/x11/x11_primary_selection.h"
#include "platform/linux/x11/x11_window_list.h"
#include "support/chromium_browser.h"
#include "support/focused_text.h"
#include "tray_application_test.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUrl>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The receiver stands for a built-in agent, the pinned destination of every send.
const QString listAgentID = QStringLiteral("com.anthropic.claude");
const QString pageTitle = QStringLiteral("A page worth quoting");
const QString pageWords = QStringLiteral("Words worth quoting");

enum class Source { firefox, chromium, editor };

struct SourceCase {
    Source source;
    const char* name;
};

class SendListRoad : public TrayApplicationTest, public ::testing::WithParamInterface<SourceCase> {
protected:
    void SetUp() override
    {
        TrayApplicationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        windows.emplace(desktop->display());
        accessibility.emplace(*windows, [](quint32) { return false; });
        workspace.emplace(desktop->display());
    }

    // Shows the receiver as the pinned agent and gives its message box.
    std::optional<AXElement> showReceiver()
    {
        const QString picture = exchange.filePath(QStringLiteral("pasted.png"));
        const QString place = exchange.filePath(QStringLiteral("receiver-place"));
        writeFile(QDir(quorvel->dataFolder()).filePath(QStringLiteral("applications/%1.desktop").arg(listAgentID)),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Claude\nExec=%1 %2 %3\n")
                      .arg(QStringLiteral(QUORVEL_RECEIVER), picture, place)
                      .toUtf8());
        const QJsonObject settings{
            {QStringLiteral("pinnedTargetID"), QJsonObject{{QStringLiteral("text"), listAgentID}}},
            {QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}};
        writeFile(QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json")),
                  QJsonDocument(settings).toJson());
        QProcess* receiver = launch(QStringLiteral(QUORVEL_RECEIVER), {picture, place});
        if (!receiver)
            return std::nullopt;
        std::optional<AXElement> box;
        RealDesktop::waitUntil(
            [&] { return (box = focusedElement(*accessibility, qint32(receiver->processId()))).has_value(); }, 20s);
        return box;
    }

    // The source application of the case, with `page` open in a browser; none when it is
    // not installed.
    QProcess* startSource(const QString& page)
    {
        switch (GetParam().source) {
        case Source::firefox: {
            const QString profile = exchange.filePath(QStringLiteral("firefox"));
            QDir().mkpath(profile);
            writeFile(QDir(profile).filePath(QStringLiteral("user.js")),
                      "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                      "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                      "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                      "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                      "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                      "user_pref(\"app.update.enabled\", false);\n");
            QProcessEnvironment extra;
            extra.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
            return launch(QStringLiteral("firefox-esr"),
                          {QStringLiteral("-no-remote"), QStringLiteral("-profile"), profile, page}, extra);
        }
        case Source::chromium: {
            QProcess* browser = startChromium(*desktop, exchange.filePath(QStringLiteral("chromium")), {page});
            if (browser)
                started.append(browser);
            return browser;
        }
        case Source::editor:
            return startEditor();
        }
        return nullptr;
    }

    // The application of that process, once the workspace knows it.
    std::optional<RunningApplication> applicationOf(qint32 pid)
    {
        std::optional<RunningApplication> found;
        RealDesktop::waitUntil(
            [&] {
                for (const RunningApplication& running : workspace->runningApplications())
                    if (running.processIdentifier == pid)
                        found = running;
                return found.has_value();
            },
            30s);
        return found;
    }

    // Brings the source to the front and selects all it shows, until its selection holds
    // `words`.
    bool selectAllIn(const RunningApplication& source, const QString& words)
    {
        X11TestClient& x11 = quorvel->x11();
        X11PrimarySelection selection(desktop->display());
        return RealDesktop::waitUntil(
            [&] {
                const auto front = workspace->frontmostApplication();
                if (!front || front->processIdentifier != source.processIdentifier) {
                    workspace->activate(source);
                    return false;
                }
                x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L)}, x11.keycodeOf(XKB_KEY_a));
                x11.sync();
                return selection.selectedText(source.processIdentifier).text.value_or(QString()).trimmed() == words;
            },
            20s);
    }

    // Opens the Send list at its shortcut and presses the row's letter once it shows. The
    // panels of the send before have gone first, so the list is the one window more than
    // `idle` (the tray icon's).
    void pressInSendList(std::uint32_t letter, int idle)
    {
        X11TestClient& x11 = quorvel->x11();
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->shownWindowCount() == idle; }, 20s))
            << "the panels of the send before go";
        const int shown = idle;
        x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Shift_L)},
                     x11.keycodeOf(sendListChord.keysym));
        x11.sync();
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->shownWindowCount() > shown; }, 10s))
            << "the Send list opens";
        // Over another application's window the list takes its keys through a grab of the
        // keyboard, a moment after it shows.
        RealDesktop::waitUntil(
            [&] {
                xcb_grab_keyboard_reply_t* grab =
                    xcb_grab_keyboard_reply(x11.connection,
                                            xcb_grab_keyboard(x11.connection, 0, x11.root, XCB_CURRENT_TIME,
                                                              XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                                            nullptr);
                const bool taken = grab && grab->status == XCB_GRAB_STATUS_ALREADY_GRABBED;
                if (grab && grab->status == XCB_GRAB_STATUS_SUCCESS)
                    xcb_ungrab_keyboard(x11.connection, XCB_CURRENT_TIME);
                std::free(grab);
                x11.sync();
                return taken;
            },
            5s);
        x11.tapChord({}, x11.keycodeOf(letter));
        x11.sync();
    }

    std::optional<X11WindowList> windows;
    std::optional<AtspiAccessibility> accessibility;
    std::optional<DesktopWorkspace> workspace;
};

TEST_P(SendListRoad, theListsRowsTakeWhatTheApplicationItWasOpenedOverHolds)
{
    const std::optional<AXElement> box = showReceiver();
    ASSERT_TRUE(box) << "the receiver shows its message box";

    const QString pageFile = exchange.filePath(QStringLiteral("quoted.html"));
    writeFile(pageFile,
              QStringLiteral("<!doctype html><html><head><meta charset='utf-8'><title>%1</title></head>"
                             "<body><p>%2</p></body></html>")
                  .arg(pageTitle, pageWords)
                  .toUtf8());
    const QString address = QUrl::fromLocalFile(pageFile).toString();
    QProcess* process = startSource(address);
    if (!process)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << GetParam().name << " is not installed";
    const auto source = applicationOf(qint32(process->processId()));
    ASSERT_TRUE(source);

    const bool inBrowser = GetParam().source != Source::editor;
    QString words = pageWords;
    if (inBrowser) {
        AccessibleBrowserTabs tabs(*accessibility);
        ASSERT_TRUE(RealDesktop::waitUntil(
            [&] {
                return tabs.frontTab(source->bundleIdentifier, source->processIdentifier, BrowserFamily::accessible) ==
                    BrowserReader::Result::page(pageTitle, address);
            },
            40s))
            << "the browser shows the page and its address";
    } else {
        // The editor's empty document takes typed words.
        ASSERT_TRUE(RealDesktop::waitUntil(
            [&] { return focusedText(*accessibility, source->processIdentifier).has_value(); }, 30s));
        words = QStringLiteral("the selected words");
        X11TestClient& x11 = quorvel->x11();
        for (const QChar letter : words) {
            x11.tapChord(
                {}, x11.keycodeOf(letter == QLatin1Char(' ') ? XKB_KEY_space : XKB_KEY_a + (letter.unicode() - 'a')));
        }
        x11.sync();
    }

    ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isGrabbed(sendListChord); }, 30s))
        << "the Send list's shortcut is registered";
    const int idle = quorvel->shownWindowCount();

    struct Row {
        std::uint32_t letter;
        QString arrives;
    };
    QList<Row> rows{{XKB_KEY_t, words}};
    if (inBrowser)
        rows += {{XKB_KEY_k, QStringLiteral("\u201C%1\u201D\n\n%2\n%3").arg(words, pageTitle, address)},
                 {XKB_KEY_l, pageTitle + QLatin1Char('\n') + address}};
    QString expected;
    for (const Row& row : rows) {
        SCOPED_TRACE(QString(QChar(char16_t(row.letter))).toUpper().toStdString());
        ASSERT_TRUE(selectAllIn(*source, words)) << "the source holds the selection and is in front";
        pressInSendList(row.letter, idle);
        if (HasFatalFailure())
            return;
        expected += row.arrives;
        QString arrived;
        EXPECT_TRUE(RealDesktop::waitUntil(
            [&] { return (arrived = textOf(*accessibility, *box).value_or(QString())) == expected; }, 20s))
            << "the receiver holds \"" << qPrintable(arrived) << '"';
        expected = arrived;
    }
}

INSTANTIATE_TEST_SUITE_P(Sources, SendListRoad,
                         ::testing::Values(SourceCase{Source::firefox, "Firefox ESR"},
                                           SourceCase{Source::chromium, "Chromium"},
                                           SourceCase{Source::editor, "mousepad"}),
                         [](const ::testing::TestParamInfo<SourceCase>& info) {
                             return std::string(info.param.source == Source::firefox        ? "firefox"
                                                    : info.param.source == Source::chromium ? "chromium"
                                                                                            : "editor");
                         });

} // namespace
} // namespace quorvel::test
