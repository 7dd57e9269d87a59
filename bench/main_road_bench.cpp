// The main road timed from outside, as a user meets it: the real application on the tests'
// real desktop (2560x1440 Xvfb, openbox, session and accessibility buses, a tray), driven
// through the X server's test extension, with what the user sees read back from the X
// server or the accessibility bus.
// - shortcut to overlay: from the shortcut's key press until the selector's shade shows
//   over the window under it: the first open of a running application, then ten more;
//   then the same again with a compositing manager (xcompmgr) running;
// - release to picture: from the mouse release that ends the drag until a chat page in
//   Firefox ESR, the pinned target, has taken the pasted picture;
// - release to text: from the release until the words of a one-line area are in mousepad,
//   and those of a terminal's paragraph of eighteen lines beside another terminal;
// - what the application holds at rest after twenty screenshots, and after reading text.

#include "app/quorvel_session.h"
#include "app/window_place.h"
#include "capture/selector/overlay_windows.h"
#include "support/compositing_manager.h"
#include "support/focused_text.h"
#include "support/local_site.h"
#include "support/real_accessibility.h"
#include "support/terminal_text.h"

#include "offscreen_bench_main.h"
#include "repeated_runs.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <xkbcommon/xkbcommon-keysyms.h>

#include <cstdlib>
#include <memory>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

constexpr GrabbedChord areaScreenshot{XKB_KEY_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};
// Text from an area has no default shortcut: the session gives it Ctrl+Shift+4, stored as
// the key "4" (21) with Ctrl and Shift.
constexpr GrabbedChord textFromArea{XKB_KEY_4, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};
const QJsonObject textFromAreaShortcut{{QStringLiteral("keyCode"), 21}, {QStringLiteral("modifiers"), 0x300}};
const QString sheetWords = QStringLiteral("Purple giraffes read quietly");
constexpr auto dragStep = 21ms;

// A chat page: a message box that takes pasted pictures and counts them in its title.
const QByteArray chatPage = "<!doctype html><html><head><title>Chat</title></head><body>"
                            "<textarea id='box' placeholder='Message' rows='4' style='width:90%' autofocus></textarea>"
                            "<script>let pictures = 0;"
                            "document.getElementById('box').addEventListener('paste', e => {"
                            " for (const item of e.clipboardData.items)"
                            "  if (item.type.startsWith('image/')) { e.preventDefault();"
                            "   document.title = 'Pictures ' + (++pictures); return; } });"
                            "</script></body></html>";

// Turns the event loop until `condition` holds, looking every half millisecond (or every
// `between`): the figures are a few hundred milliseconds, so the look itself must not count.
bool until(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 15s,
           std::chrono::microseconds between = 500us)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
        QThread::usleep(between.count());
    }
    return true;
}

void pause(std::chrono::milliseconds length)
{
    until([] { return false; }, length);
}

// The titles of the window manager's client windows.
QStringList clientTitles(X11TestClient& x11)
{
    const xcb_atom_t clients = x11.atom("_NET_CLIENT_LIST");
    const xcb_atom_t name = x11.atom("_NET_WM_NAME");
    const xcb_atom_t utf8 = x11.atom("UTF8_STRING");
    QStringList titles;
    auto* list = xcb_get_property_reply(
        x11.connection, xcb_get_property(x11.connection, 0, x11.root, clients, XCB_ATOM_WINDOW, 0, 1024), nullptr);
    if (!list)
        return titles;
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list));
    const int count = xcb_get_property_value_length(list) / int(sizeof(xcb_window_t));
    for (int i = 0; i < count; ++i) {
        auto* title = xcb_get_property_reply(
            x11.connection, xcb_get_property(x11.connection, 0, windows[i], name, utf8, 0, 256), nullptr);
        if (title)
            titles.append(QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(title)),
                                            xcb_get_property_value_length(title)));
        free(title);
    }
    free(list);
    return titles;
}

// The pixels of a small patch of the screen as the X server holds them.
QByteArray patchAt(X11TestClient& x11, QPoint at)
{
    auto* image = xcb_get_image_reply(
        x11.connection,
        xcb_get_image(x11.connection, XCB_IMAGE_FORMAT_Z_PIXMAP, x11.root, int16_t(at.x()), int16_t(at.y()), 4, 4, ~0u),
        nullptr);
    if (!image)
        return {};
    const QByteArray pixels(reinterpret_cast<const char*>(xcb_get_image_data(image)), xcb_get_image_data_length(image));
    free(image);
    return pixels;
}

// One session of the application with the sheet of words it takes areas of, and what the
// benchmark adds (the target).
class Road {
public:
    explicit Road(RealDesktop& desktop)
        : desktop(desktop)
        , quorvel(desktop)
    {
    }
    ~Road()
    {
        for (QProcess* application : started)
            desktop.end(application);
    }

    // The settings the application starts with: set up already, pinned to `target`.
    void writeSettings(const QString& target, const QJsonObject& more = {})
    {
        QJsonObject settings{{QStringLiteral("pinnedTargetID"), QJsonObject{{QStringLiteral("text"), target}}},
                             {QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}};
        for (auto entry = more.begin(); entry != more.end(); ++entry)
            settings.insert(entry.key(), entry.value());
        quorvel.writeSettings(settings);
    }

    QProcess* launch(const QString& program, const QStringList& arguments, const QProcessEnvironment& extra = {})
    {
        QProcess* application = desktop.launch(program, arguments, extra);
        if (application)
            started.append(application);
        return application;
    }

    // Shows the sheet of words; false when it did not show.
    bool showSheet()
    {
        const QString placeFile = folder.filePath(QStringLiteral("sheet-place"));
        if (!launch(QStringLiteral(QUORVEL_TEXT_SHEET), {sheetWords, placeFile}))
            return false;
        return until([&] { return (sheet = readPlace(placeFile)).has_value(); }, 20s);
    }

    // Starts the application; true once its icon is in the tray and `chord` is its own.
    bool startQuorvel(const GrabbedChord& chord)
    {
        return quorvel.start(QStringLiteral(QUORVEL_BINARY)) &&
            until([&] { return quorvel.trayIcon().has_value() && quorvel.isGrabbed(chord); }, 20s);
    }

    void tap(const GrabbedChord& chord)
    {
        X11TestClient& x11 = quorvel.x11();
        x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Shift_L)}, x11.keycodeOf(chord.keysym));
        x11.sync();
    }

    // Brings the sheet forward, opens the selector at `chord` and drags over the sheet's
    // words, holding the button; false when the selector did not open.
    bool dragOverSheet(const GrabbedChord& chord)
    {
        // A hand takes a quarter of a second over a line of words.
        return dragOver(chord, sheet->topLeft() + QPoint(10, 10), sheet->adjusted(8, 8, -8, -8), 12, dragStep);
    }

    // Clicks `window` to bring it forward, opens the selector at `chord` and drags over
    // `area` in `steps` pointer moves `step` apart, holding the button; what the selector
    // does while the button is down happens during it, as it does for a user. False when
    // the selector did not open.
    bool dragOver(const GrabbedChord& chord, QPoint window, const QRect& area, int steps,
                  std::chrono::milliseconds step)
    {
        X11TestClient& x11 = quorvel.x11();
        x11.click(window);
        x11.sync();
        pause(150ms);
        tap(chord);
        // A busy machine may take seconds over the first open; the clock starts later.
        if (!until([&] { return quorvel.coversScreen(); }, 15s))
            return false;
        x11.movePointer(area.topLeft());
        x11.pressButton(1);
        QElapsedTimer clock;
        clock.start();
        for (int at = 1; at <= steps; ++at) {
            x11.movePointer(area.topLeft() + (area.bottomRight() + QPoint(1, 1) - area.topLeft()) * at / steps);
            x11.sync();
            until([] { return false; },
                  std::chrono::milliseconds(step * at - std::chrono::milliseconds(clock.elapsed())));
        }
        return true;
    }

    // Lets go of the button: the moment the timed road begins.
    void release()
    {
        quorvel.x11().releaseButton(1);
        quorvel.x11().sync();
    }

    RealDesktop& desktop;
    TrayApplicationRun quorvel;
    QTemporaryDir folder;
    std::optional<QRect> sheet;
    QList<QProcess*> started;
};

RealDesktop* desktopOrSkip(benchmark::State& state)
{
    RealDesktop* desktop = RealDesktop::shared();
    if (!desktop)
        state.SkipWithError(qPrintable(QStringLiteral("no real desktop: ") + RealDesktop::unavailableReason()));
    else if (!TrayApplicationRun::startTrayHost(*desktop))
        state.SkipWithError("no tray host (trayer)");
    return state.error_occurred() ? nullptr : desktop;
}

// Whether `now` is `before` under the selector's shade: every colour byte of each pixel
// (blue, green, red; the fourth is unused) at 68 % of what it was, give or take rounding.
// A black or half-drawn overlay does not count as shown.
bool isShadeOf(const QByteArray& now, const QByteArray& before)
{
    if (now.size() != before.size() || before.isEmpty())
        return false;
    for (qsizetype i = 0; i < before.size(); ++i) {
        const int expected = qRound(quint8(before[i]) * 0.68);
        if (i % 4 != 3 && std::abs(quint8(now[i]) - expected) > 3)
            return false;
    }
    return true;
}

// One running application for all the timed opens, as a user meets the selector: started
// once, then opened again and again. Ended before the desktop goes.
struct OverlaySession {
    OverlaySession(RealDesktop& desktop, bool composited)
        : road(desktop)
        , compositor(desktop, road.quorvel.x11(), composited)
        , composited(composited)
    {
    }

    Road road;
    CompositingManager compositor;
    bool composited;
    QPoint probe;
    QByteArray unshaded;
};

std::unique_ptr<OverlaySession>& runningOverlaySession()
{
    static std::unique_ptr<OverlaySession> session;
    return session;
}

// Ends the overlay's application, which would otherwise keep the shortcuts that the next
// road's application grabs.
void endOverlaySession()
{
    runningOverlaySession().reset();
}

// The desktop for a road of its own, once the overlay's application has ended; null when
// there is none, with the reason in `state`.
RealDesktop* roadDesktopOrSkip(benchmark::State& state)
{
    endOverlaySession();
    return desktopOrSkip(state);
}

OverlaySession* overlaySession(benchmark::State& state, bool composited)
{
    std::unique_ptr<OverlaySession>& session = runningOverlaySession();
    if (session && session->composited == composited)
        return session.get();
    endOverlaySession();
    RealDesktop* desktop = desktopOrSkip(state);
    if (!desktop)
        return nullptr;
    auto made = std::make_unique<OverlaySession>(*desktop, composited);
    if (const QString reason = made->compositor.unavailableReason(); !reason.isEmpty()) {
        state.SkipWithError(qPrintable(reason));
        return nullptr;
    }
    Road& road = made->road;
    road.writeSettings(QStringLiteral("org.xfce.mousepad"));
    if (!road.showSheet() || !road.startQuorvel(areaScreenshot)) {
        state.SkipWithError("the sheet or the application did not start");
        return nullptr;
    }
    X11TestClient& x11 = road.quorvel.x11();
    // A user's X server has shown full-screen windows many times before Quorvel's first
    // selector; a fresh one pays for its first ones (under a compositing manager, a window
    // buffer the size of the screen, which the server's allocator keeps from the second on).
    // Here, not by the first open.
    for (int time = 0; time < 2; ++time)
        x11.drawOverOnce(QRect(0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight));
    // Inside the sheet's white margin, away from the pointer and the selector's hint.
    made->probe = road.sheet->topLeft() + QPoint(20, road.sheet->height() - 20);
    x11.click(road.sheet->topLeft() + QPoint(10, 10));
    // The first key from the test extension's own keyboard makes every client load the
    // keymap anew, as a switch between keyboards does; a user's shortcut comes from the
    // keyboard that typed last. So that switch is made here, not by the first open.
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Shift_L));
    // Past the application's start, as a user takes a first screenshot seconds after it.
    pause(3s);
    made->unshaded = patchAt(x11, made->probe);
    session = std::move(made);
    qAddPostRoutine(endOverlaySession);
    return session.get();
}

void timeShortcutToOverlay(benchmark::State& state, bool composited);

// The first open of a running application apart, registered before the later ones so that
// it runs first: nothing of the selector is made yet.
void firstShortcutToOverlayPainted(benchmark::State& state)
{
    timeShortcutToOverlay(state, false);
}

void shortcutToOverlayPainted(benchmark::State& state)
{
    timeShortcutToOverlay(state, false);
}

void firstShortcutToOverlayPaintedComposited(benchmark::State& state)
{
    timeShortcutToOverlay(state, true);
}

void shortcutToOverlayPaintedComposited(benchmark::State& state)
{
    timeShortcutToOverlay(state, true);
}

void timeShortcutToOverlay(benchmark::State& state, bool composited)
{
    OverlaySession* session = overlaySession(state, composited);
    if (!session)
        return;
    Road& road = session->road;
    X11TestClient& x11 = road.quorvel.x11();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        road.tap(areaScreenshot);
        const bool shaded = until([&] { return isShadeOf(patchAt(x11, session->probe), session->unshaded); }, 5s);
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!shaded) {
            state.SkipWithError("the overlay never showed");
            break;
        }
        // The shade shows as the overlay maps; the overlay takes the keyboard a moment later,
        // long before a hand could press a key.
        pause(100ms);
        x11.tapChord({}, x11.keycodeOf(XKB_KEY_Escape));
        x11.sync();
        if (!until([&] { return patchAt(x11, session->probe) == session->unshaded && !road.quorvel.coversScreen(); },
                   5s)) {
            state.SkipWithError("the overlay did not close");
            break;
        }
        pause(300ms);
    }
}

void releaseToPictureInFirefox(benchmark::State& state)
{
    RealDesktop* desktop = roadDesktopOrSkip(state);
    if (!desktop)
        return;
    Road road(*desktop);
    road.writeSettings(QStringLiteral("org.mozilla.firefox"));
    LocalSite site({{QStringLiteral("/chat"), chatPage}});
    QFile prefs(road.folder.filePath(QStringLiteral("profile/user.js")));
    QDir().mkpath(QFileInfo(prefs).path());
    if (prefs.open(QIODevice::WriteOnly))
        prefs.write("user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                    "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                    "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n"
                    "user_pref(\"toolkit.telemetry.reportingpolicy.firstRun\", false);\n"
                    "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                    "user_pref(\"app.update.enabled\", false);\n");
    prefs.close();
    if (!road.showSheet()) {
        state.SkipWithError("the sheet did not show");
        return;
    }
    QProcessEnvironment extra;
    extra.insert(QStringLiteral("MOZ_CRASHREPORTER_DISABLE"), QStringLiteral("1"));
    if (!road.launch(QStringLiteral("firefox-esr"),
                     {QStringLiteral("-no-remote"), QStringLiteral("-profile"), QFileInfo(prefs).path(),
                      site.url(QStringLiteral("/chat"))},
                     extra)) {
        state.SkipWithError("Firefox ESR is not installed");
        return;
    }
    X11TestClient& x11 = road.quorvel.x11();
    const auto chatTitled = [&x11](const QString& start) {
        const QStringList titles = clientTitles(x11);
        return std::any_of(titles.begin(), titles.end(), [&](const QString& title) { return title.startsWith(start); });
    };
    if (!until([&] { return chatTitled(QStringLiteral("Chat")); }, 60s) || !road.startQuorvel(areaScreenshot)) {
        state.SkipWithError("Firefox or the application did not start");
        return;
    }
    pause(2s);
    int pictures = 0;
    for (auto _ : state) {
        if (!road.dragOverSheet(areaScreenshot)) {
            state.SkipWithError("the selector did not open");
            break;
        }
        QElapsedTimer clock;
        clock.start();
        road.release();
        const QString arrived = QStringLiteral("Pictures %1").arg(++pictures);
        const bool pasted = until([&] { return chatTitled(arrived); });
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (!pasted) {
            state.SkipWithError("the picture never arrived");
            break;
        }
        // Past the result's toast, as a user looks before the next capture.
        pause(1500ms);
    }
}

// A session that reads text from an area into mousepad, its pinned target, on Ctrl+Shift+4.
class EditorRoad {
public:
    explicit EditorRoad(RealDesktop& desktop)
        : road(desktop)
        , real(desktop.display())
    {
    }

    // Starts mousepad, with folders of its own, and finds its text view; false when it did not.
    bool startEditor()
    {
        const QJsonObject shortcut{
            {QStringLiteral("data"),
             QString::fromLatin1(QJsonDocument(textFromAreaShortcut).toJson(QJsonDocument::Compact).toBase64())}};
        road.writeSettings(QStringLiteral("org.xfce.mousepad"), {{QStringLiteral("shortcut.textFromArea"), shortcut}});
        QProcessEnvironment own;
        for (const QString& kind : {QStringLiteral("config"), QStringLiteral("data"), QStringLiteral("cache")})
            own.insert(QStringLiteral("XDG_%1_HOME").arg(kind.toUpper()),
                       road.folder.filePath(QStringLiteral("editor-") + kind));
        QProcess* editor = road.launch(QStringLiteral("mousepad"), {QStringLiteral("--disable-server")}, own);
        if (!editor)
            return false;
        editorID = qint32(editor->processId());
        // The words are looked for in the editor's text itself, a few times in a frame: a
        // reader that asked the editor for its focus again and again would keep it from working.
        if (until([&] { return editorText().has_value(); }, 20s))
            view = focusedElement(real.accessibility, editorID);
        return view.has_value();
    }

    std::optional<QString> editorText() { return focusedText(real.accessibility, editorID); }
    QString viewText() { return textOf(real.accessibility, *view).value_or(QString()).simplified().toLower(); }

    // Times the release after a drag until `arrived` holds of the editor's text; none when the
    // selector did not open or the words never arrived, with the reason in `state`.
    std::optional<double> timeReleaseToWords(benchmark::State& state, const std::function<bool()>& drag,
                                             const std::function<bool(const QString&)>& arrived)
    {
        if (!drag()) {
            state.SkipWithError("the selector did not open");
            return std::nullopt;
        }
        QElapsedTimer clock;
        clock.start();
        road.release();
        const bool came = until([&] { return arrived(viewText()); }, 15s, 4ms);
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        if (!came) {
            state.SkipWithError(
                qPrintable(QStringLiteral("the words never arrived: ") + editorText().value_or(QString())));
            return std::nullopt;
        }
        return seconds;
    }

    // The editor is in front: empties it for the next run; false when it did not empty.
    bool emptyEditor()
    {
        X11TestClient& x11 = road.quorvel.x11();
        x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L)}, x11.keycodeOf(XKB_KEY_a));
        x11.tapChord({}, x11.keycodeOf(XKB_KEY_Delete));
        x11.sync();
        return until([&] { return editorText().value_or(QStringLiteral("?")).isEmpty(); }, 5s);
    }

    Road road;

private:
    RealAccessibility real;
    qint32 editorID = 0;
    std::optional<AXElement> view;
};

void releaseToTextInEditor(benchmark::State& state)
{
    RealDesktop* desktop = roadDesktopOrSkip(state);
    if (!desktop)
        return;
    EditorRoad editor(*desktop);
    Road& road = editor.road;
    if (!editor.startEditor() || !road.showSheet() || !road.startQuorvel(textFromArea)) {
        state.SkipWithError("mousepad, the sheet or the application did not start");
        return;
    }
    pause(2s);
    const QString words = sheetWords.toLower();
    for (auto _ : state) {
        const std::optional<double> seconds = editor.timeReleaseToWords(
            state, [&] { return road.dragOverSheet(textFromArea); },
            [&](const QString& text) { return text == words; });
        if (!seconds)
            break;
        state.SetIterationTime(*seconds);
        pause(1500ms);
        if (!editor.emptyEditor()) {
            state.SkipWithError("the editor did not empty");
            break;
        }
    }
}

// A terminal's paragraph of eighteen lines, set close in its bitmap font, with another
// terminal of text beside it, as a user's desktop shows them; dragged over as a person
// drags, 750 ms in 45 pointer steps.
class TerminalParagraphRoad {
public:
    explicit TerminalParagraphRoad(RealDesktop& desktop)
        : editor(desktop)
        , terminals(desktop)
    {
    }

    // False with the reason in `state` when something did not start.
    bool start(benchmark::State& state)
    {
        if (!editor.startEditor()) {
            state.SkipWithError("mousepad did not start");
            return false;
        }
        // Below where the window manager puts the editor (the middle of the screen), so that
        // the editor, brought forward for each paste, leaves them in sight.
        lines = terminals.show(terminalParagraph(), QPoint(100, 1020), QStringLiteral("story"));
        if (!lines || !terminals.show(terminalListing(), QPoint(lines->right() + 40, 990), QStringLiteral("listing"))) {
            state.SkipWithError("the terminals did not show");
            return false;
        }
        if (!editor.road.startQuorvel(textFromArea)) {
            state.SkipWithError("the application did not start");
            return false;
        }
        pause(2s);
        return true;
    }

    // Reads the paragraph into the editor once; its time from the release, or none.
    std::optional<double> readOnce(benchmark::State& state)
    {
        const QString first = QStringLiteral("the morning train");
        const QString last = QStringLiteral("growing warmer");
        const std::optional<double> seconds = editor.timeReleaseToWords(
            state,
            [&] {
                return editor.road.dragOver(textFromArea, lines->center(), lines->adjusted(-4, -3, 8, 3), 45,
                                            750ms / 45);
            },
            [&](const QString& text) { return text.contains(first) && text.contains(last); });
        if (!seconds)
            return std::nullopt;
        pause(1500ms);
        if (!editor.emptyEditor()) {
            state.SkipWithError("the editor did not empty");
            return std::nullopt;
        }
        return seconds;
    }

    EditorRoad editor;

private:
    TerminalText terminals;
    std::optional<QRect> lines;
};

void releaseToTerminalParagraphInEditor(benchmark::State& state)
{
    RealDesktop* desktop = roadDesktopOrSkip(state);
    if (!desktop)
        return;
    TerminalParagraphRoad road(*desktop);
    if (!road.start(state))
        return;
    for (auto _ : state) {
        const std::optional<double> seconds = road.readOnce(state);
        if (!seconds)
            break;
        state.SetIterationTime(*seconds);
    }
}

// What the tray holds 30 s after reading a terminal's paragraph twice.
void idleMemoryAfterReadingText(benchmark::State& state)
{
    RealDesktop* desktop = roadDesktopOrSkip(state);
    if (!desktop)
        return;
    TerminalParagraphRoad road(*desktop);
    if (!road.start(state))
        return;
    const TrayApplicationRun& quorvel = road.editor.road.quorvel;
    const double before = double(quorvel.residentKilobytes().value_or(0));
    double right = 0;
    for (auto _ : state) {
        if (!road.readOnce(state) || !road.readOnce(state))
            return;
        right = double(quorvel.residentKilobytes().value_or(0));
        pause(30s);
    }
    state.counters["idle_rss_kB_before"] = before;
    state.counters["rss_kB_after_reading"] = right;
    state.counters["rss_kB_30s_after"] = double(quorvel.residentKilobytes().value_or(0));
}

// What the tray holds at rest before and after twenty area screenshots, each taken to the
// clipboard so that no application's answer is in the figure.
void idleMemoryAfterTwentyCaptures(benchmark::State& state)
{
    RealDesktop* desktop = roadDesktopOrSkip(state);
    if (!desktop)
        return;
    Road road(*desktop);
    road.writeSettings(QStringLiteral("org.xfce.mousepad"),
                       {{QStringLiteral("clipboardOnly"), QJsonObject{{QStringLiteral("bool"), true}}}});
    if (!road.showSheet() || !road.startQuorvel(areaScreenshot)) {
        state.SkipWithError("the sheet or the application did not start");
        return;
    }
    pause(3s);
    const double before = double(road.quorvel.residentKilobytes().value_or(0));
    for (auto _ : state) {
        for (int capture = 0; capture < 20; ++capture) {
            if (!road.dragOverSheet(areaScreenshot)) {
                state.SkipWithError("the selector did not open");
                return;
            }
            road.release();
            if (!until([&] { return !road.quorvel.coversScreen(); }, 5s)) {
                state.SkipWithError("the selector did not close");
                return;
            }
            pause(1500ms);
        }
    }
    // Past the rest after which the selector's hidden windows let go of their buffers.
    pause(OverlayWindows::bufferRest + 3s);
    state.counters["idle_rss_kB_before"] = before;
    state.counters["idle_rss_kB_after"] = double(road.quorvel.residentKilobytes().value_or(0));
}

void timedRuns(benchmark::internal::Benchmark* benchmark)
{
    repeatedRuns<10>(benchmark);
    benchmark->UseManualTime();
}

} // namespace

BENCHMARK(firstShortcutToOverlayPainted)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(shortcutToOverlayPainted)->Apply(timedRuns);
BENCHMARK(firstShortcutToOverlayPaintedComposited)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
BENCHMARK(shortcutToOverlayPaintedComposited)->Apply(timedRuns);
BENCHMARK(releaseToPictureInFirefox)->Apply(timedRuns);
BENCHMARK(releaseToTextInEditor)->Apply(timedRuns);
BENCHMARK(releaseToTerminalParagraphInEditor)->Apply(timedRuns);
BENCHMARK(idleMemoryAfterReadingText)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(idleMemoryAfterTwentyCaptures)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace quorvel::test

int main(int argc, char** argv)
{
    return quorvel::runBenchmarksBesideTheDesktop(argc, argv);
}
