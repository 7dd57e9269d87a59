// The roads users take most, with the application held to one CPU and to two, as on small
// machines: Qt draws large shapes with help from its own thread pool, which is then one or
// two threads wide, while captures wait for the main thread. Each road must reach its end.

#include "known_picture.h"
#include "platform/linux/x11/x11_window_list.h"
#include "support/focused_text.h"
#include "support/long_browser_page.h"
#include "support/named_elements.h"
#include "support/real_accessibility.h"
#include "tray_application_test.h"
#include "window_place.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <sched.h>

#include <functional>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

const QString agentID = QStringLiteral("com.anthropic.claude");
const QString words = QStringLiteral("Purple giraffes read quietly");
const QString privateWords = QStringLiteral("Write to ada.lovelace@example.com");
// The cover of hidden details, as the picture holds it.
const QColor coverColour = QColor::fromRgbF(0.17f, 0.14f, 0.11f);

// The first `count` CPUs this process may run on, as taskset lists them ("0", "0,1"); none
// when it may run on fewer.
std::optional<QString> firstCpus(int count)
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return std::nullopt;
    QStringList cpus;
    for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < count; ++cpu)
        if (CPU_ISSET(cpu, &allowed))
            cpus << QString::number(cpu);
    if (cpus.size() < count)
        return std::nullopt;
    return cpus.join(QLatin1Char(','));
}

bool closeTo(QColor a, QColor b, int tolerance = 24)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
        std::abs(a.blue() - b.blue()) <= tolerance;
}

int pixelsLike(const QImage& image, const QRect& within, QColor colour)
{
    int count = 0;
    const QRect inside = within & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); y += 2)
        for (int x = inside.left(); x <= inside.right(); x += 2)
            count += closeTo(image.pixelColor(x, y), colour, 3);
    return count;
}

// The application held to as many CPUs as the test's parameter says, sending to a small
// chat of the tests' own that writes a pasted picture to a file.
class PinnedRoads : public TrayApplicationTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override
    {
        TrayApplicationTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        cpus = firstCpus(GetParam());
        if (!cpus)
            GTEST_SKIP() << "this test may run on fewer than " << GetParam() << " CPUs";
    }

    void writeSettings(const QJsonObject& more)
    {
        QJsonObject settings{{QStringLiteral("pinnedTargetID"), QJsonObject{{QStringLiteral("text"), agentID}}}};
        for (auto entry = more.begin(); entry != more.end(); ++entry)
            settings.insert(entry.key(), entry.value());
        quorvel->writeSettings(settings);
    }

    // Shows the chat that stands for the agent; where its known picture is.
    std::optional<QRect> showReceiver()
    {
        const QString place = exchange.filePath(QStringLiteral("receiver-place"));
        const QString desktopEntry =
            QDir(quorvel->dataFolder()).filePath(QStringLiteral("applications/%1.desktop").arg(agentID));
        QDir().mkpath(QFileInfo(desktopEntry).path());
        QFile entry(desktopEntry);
        if (!entry.open(QIODevice::WriteOnly))
            return std::nullopt;
        entry.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=Claude\nExec=%1 %2 %3\n")
                        .arg(QStringLiteral(QUORVEL_RECEIVER), pastedFile(), place)
                        .toUtf8());
        entry.close();
        receiver = showPlaced(QStringLiteral(QUORVEL_RECEIVER), {pastedFile(), place}, place);
        return receiver ? readPlace(place) : std::nullopt;
    }

    std::optional<QRect> showSheet(const QString& text, const QString& name)
    {
        const QString place = exchange.filePath(name);
        return showPlaced(QStringLiteral(QUORVEL_TEXT_SHEET), {text, place}, place) ? readPlace(place) : std::nullopt;
    }

    QString pastedFile() const { return exchange.filePath(QStringLiteral("pasted.png")); }

    // Starts the application on its CPUs and waits until the Send list's shortcut is its own.
    void startPinned()
    {
        ASSERT_TRUE(
            quorvel->start(QStringLiteral("taskset"), {QStringLiteral("-c"), *cpus, QStringLiteral(QUORVEL_BINARY)}));
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isGrabbed(sendListChord); }, 30s))
            << "the Send list's shortcut is registered";
    }

    // Opens the Send list over another application's window and picks the entry of `letter`.
    void pickFromSendList(std::uint32_t letter)
    {
        X11TestClient& x11 = quorvel->x11();
        const int shownBefore = quorvel->shownWindowCount();
        const bool focusedBefore = quorvel->hasKeyboardFocus();
        x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Shift_L)}, x11.keycodeOf(XKB_KEY_1));
        x11.sync();
        // It shows a window more, or takes the keyboard from the window in front.
        ASSERT_TRUE(RealDesktop::waitUntil(
            [&] {
                return quorvel->shownWindowCount() > shownBefore || (!focusedBefore && quorvel->hasKeyboardFocus());
            },
            10s))
            << "the Send list opens";
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->hasKeyboardFocus(); }, 10s))
            << "the Send list takes the keyboard";
        RealDesktop::waitUntil([] { return false; }, 400ms); // a loaded machine maps it before it reads keys
        x11.tapChord({}, x11.keycodeOf(letter));
        x11.sync();
    }

    // Brings the window under `area` to the front (the main window may show over it), picks
    // `letter` from the Send list and drags `area` once the selector is open.
    void dragFromSendList(std::uint32_t letter, const QRect& area)
    {
        quorvel->x11().click(area.center());
        RealDesktop::waitUntil([] { return false; }, 300ms);
        pickFromSendList(letter);
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 10s)) << "the selector opens";
        quorvel->x11().drag(area.topLeft(), area.bottomRight() + QPoint(1, 1), 12);
        quorvel->x11().sync();
    }

    // The picture pasted into the chat next, within the road's deadline.
    QImage nextPastedPicture(std::chrono::milliseconds deadline)
    {
        QFile::remove(pastedFile());
        return RealDesktop::waitUntil([&] { return QFile::exists(pastedFile()); }, deadline) ? QImage(pastedFile())
                                                                                             : QImage();
    }

    std::optional<QString> cpus;
    QProcess* receiver = nullptr;

private:
    QProcess* showPlaced(const QString& program, const QStringList& arguments, const QString& placeFile)
    {
        QProcess* shown = launch(program, arguments);
        if (shown)
            RealDesktop::waitUntil([&] { return readPlace(placeFile).has_value(); });
        return shown;
    }
};

// One road of a running application: what the user does and what must come of it.
struct Road {
    const char* name;
    std::function<void()> take;
};

TEST_P(PinnedRoads, theSetupsPracticeSendArrivesInThePracticeBox)
{
    writeSettings(
        {{QStringLiteral("onboardingStep"), QJsonObject{{QStringLiteral("text"), QStringLiteral("practice")}}}});
    // A window in one bright colour where the setup window does not show.
    const QRect coloured(60, 120, 520, 420);
    const QColor bright(0xff, 0x00, 0xff);
    X11TestClient& x11 = quorvel->x11();
    const xcb_window_t window = x11.create(coloured, true);
    const uint32_t background[] = {bright.rgb() & 0xffffff};
    xcb_change_window_attributes(x11.connection, window, XCB_CW_BACK_PIXEL, background);
    x11.map(window);
    x11.sync();
    startPinned();
    if (HasFatalFailure())
        return;
    std::optional<QRect> setup;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] { return (setup = quorvel->windowTitled(QStringLiteral("Set up Quorvel"))).has_value(); }, 20s))
        << "the setup window shows";
    ASSERT_FALSE(setup->intersects(coloured));
    RealDesktop::waitUntil([] { return false; }, 800ms); // lets the step draw
    ASSERT_EQ(pixelsLike(grabScreen(x11), *setup, bright), 0) << "the practice box starts empty";

    dragFromSendList(XKB_KEY_s, coloured.adjusted(40, 40, -40, -40));
    if (HasFatalFailure())
        return;
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return pixelsLike(grabScreen(x11), *setup, bright) > 500; }, 20s))
        << "the capture shows in the practice box";
}

TEST_P(PinnedRoads, eachRoadRunsToItsEnd)
{
    writeSettings({{QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}},
                   {QStringLiteral("hidePrivateDetails"), QJsonObject{{QStringLiteral("bool"), true}}}});
    const std::optional<QRect> picture = showReceiver();
    ASSERT_TRUE(picture) << "the chat shows its picture";
    const std::optional<QRect> sheet = showSheet(words, QStringLiteral("sheet-place"));
    ASSERT_TRUE(sheet) << "a sheet of words";
    const std::optional<QRect> privateSheet = showSheet(privateWords, QStringLiteral("private-sheet-place"));
    ASSERT_TRUE(privateSheet) << "a sheet with an email address";
    startPinned();
    if (HasFatalFailure())
        return;
    RealAccessibility real(desktop->display());
    const AXElement chat = real.accessibility.applicationElement(qint32(receiver->processId()));
    const AXElement application = real.accessibility.applicationElement(qint32(quorvel->process()->processId()));

    const QRect blocks(picture->topLeft() + QPoint(40, 50), QSize(240, 160));
    const Road roads[] = {
        {"an area's picture",
         [&] {
             dragFromSendList(XKB_KEY_s, blocks);
             const QImage arrived = nextPastedPicture(30s);
             ASSERT_FALSE(arrived.isNull()) << "the picture arrives in the chat";
             EXPECT_NEAR(arrived.width(), blocks.width(), 2);
             EXPECT_NEAR(arrived.height(), blocks.height(), 2);
             const QPoint block(knownBlockWidth / 2, knownBlockHeight / 2);
             const QPoint inArrived =
                 block + QPoint(knownBlockWidth, knownBlockHeight) - (blocks.topLeft() - picture->topLeft());
             EXPECT_TRUE(closeTo(arrived.pixelColor(inArrived),
                                 knownPicture().pixelColor(block + QPoint(knownBlockWidth, knownBlockHeight))));
         }},
        {"text from an area",
         [&] {
             dragFromSendList(XKB_KEY_o, sheet->adjusted(8, 8, -8, -8));
             EXPECT_TRUE(RealDesktop::waitUntil(
                 [&] {
                     const auto box = findNamed(real.accessibility, chat, QStringLiteral("Message"));
                     const QString text = box ? textOf(real.accessibility, *box).value_or(QString()) : QString();
                     return text.simplified().toLower().contains(words.toLower());
                 },
                 60s))
                 << "the words arrive in the chat's message box";
         }},
        {"a picture with private details covered",
         [&] {
             dragFromSendList(XKB_KEY_s, privateSheet->adjusted(8, 8, -8, -8));
             const QImage arrived = nextPastedPicture(60s);
             ASSERT_FALSE(arrived.isNull()) << "the picture arrives in the chat";
             EXPECT_GT(pixelsLike(arrived, arrived.rect(), coverColour), 200) << "the email address is covered";
         }},
        {"a recording, stopped and previewed",
         [&] {
             dragFromSendList(XKB_KEY_r, blocks);
             if (HasFatalFailure())
                 return;
             RealDesktop::waitUntil([] { return false; }, 2s);
             quorvel->x11().click(blocks.center());
             RealDesktop::waitUntil([] { return false; }, 300ms);
             pickFromSendList(XKB_KEY_r); // the same entry stops it
             if (HasFatalFailure())
                 return;
             // The preview's player shows where it is in the movie and how long the movie is.
             const QRegularExpression clock(QStringLiteral("^(\\d+:\\d\\d) / (\\d+:\\d\\d)$"));
             const auto shownTime = [&] {
                 QRegularExpressionMatch shown;
                 findNamedLike(real.accessibility, application, [&](const QString& name, const QString&) {
                     shown = clock.match(name);
                     return shown.hasMatch();
                 });
                 return shown;
             };
             ASSERT_TRUE(RealDesktop::waitUntil([&] { return shownTime().hasMatch(); }, 30s))
                 << "the preview shows the movie";
             EXPECT_NE(shownTime().captured(2), QStringLiteral("0:00")) << "the movie lasts the seconds recorded";
             quorvel->x11().tapChord({}, quorvel->x11().keycodeOf(XKB_KEY_space));
             EXPECT_TRUE(RealDesktop::waitUntil([&] { return shownTime().captured(1) != QStringLiteral("0:00"); }, 10s))
                 << "it plays";
             quorvel->x11().tapChord({}, quorvel->x11().keycodeOf(XKB_KEY_Escape));
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        road.take();
        ASSERT_EQ(quorvel->process()->state(), QProcess::Running) << road.name;
        RealDesktop::waitUntil([] { return false; }, 600ms); // the result panel settles
    }
}

TEST_P(PinnedRoads, theWholePageOfAFirefoxPageFromTheSendListArrivesWhole)
{
    constexpr int rows = 14; // more than a view, less than the longest single picture
    writeSettings({{QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}});
    ASSERT_TRUE(showReceiver()) << "the chat shows its picture";
    QProcess* browser = longpage::openInBrowser(*desktop, exchange, longpage::longPage(rows), QStringLiteral("row0"));
    if (!browser)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "Firefox ESR is not installed (scripts/deps installs it)";
    started.append(browser);
    X11WindowList windows(desktop->display());
    std::optional<QRect> frame;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            for (const WindowInfo& window : windows.windows())
                if (window.title.value_or(QString()).startsWith(QStringLiteral("Long page")))
                    frame = window.bounds.toRect();
            return frame.has_value();
        },
        30s))
        << "Firefox shows the page";
    RealDesktop::waitUntil([] { return false; }, 2s); // it paints a moment later
    startPinned();
    if (HasFatalFailure())
        return;

    // The page is found under the pointer; where it is not, the user is asked to drag over it.
    const QRect page(frame->topLeft() + QPoint(40, 200), frame->bottomRight() - QPoint(60, 6));
    quorvel->x11().click(page.center());
    RealDesktop::waitUntil([] { return false; }, 300ms);
    pickFromSendList(XKB_KEY_p);
    if (HasFatalFailure())
        return;
    if (RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 5s)) {
        quorvel->x11().drag(page.topLeft(), page.bottomRight(), 12);
        quorvel->x11().sync();
    }
    const QImage arrived = nextPastedPicture(60s);
    if (arrived.isNull()) {
        QDir().mkpath(QStringLiteral(QUORVEL_SHOTS));
        grabScreen(quorvel->x11())
            .save(QDir(QStringLiteral(QUORVEL_SHOTS)).filePath(QStringLiteral("pinned_page.png")));
    }
    ASSERT_FALSE(arrived.isNull()) << "the page arrives in the chat";
    // The area dragged over cuts into the first and the last row; every row shows once, in
    // order, and those between them whole.
    QList<longpage::ColourRun> runs = longpage::runsDown(arrived, arrived.width() * 3 / 4);
    runs.removeIf([](const longpage::ColourRun& run) { return run.row < 0; });
    const std::string found = longpage::describe(runs);
    ASSERT_EQ(runs.size(), rows) << found;
    for (int row = 0; row < rows; ++row) {
        EXPECT_EQ(runs[row].row, row) << found;
        if (row > 0 && row + 1 < rows) {
            EXPECT_EQ(runs[row].height, longpage::rowHeight) << found;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(OneAndTwoCpus, PinnedRoads, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 1 ? std::string("oneCpu") : std::string("twoCpus");
                         });

} // namespace
} // namespace quorvel::test
