// The main road on a real desktop: the real application, started as a session starts it,
// takes an area of the screen at its shortcut and pastes it into an agent's message box.
// Everything happens through the X server, as a person would do it.

#include "known_picture.h"
#include "quorvel_session.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The agent the receiver stands for: a built-in one, so the registry tracks it.
const QString agentID = QStringLiteral("com.anthropic.claude");
// Where the screenshots of this run go, under the build folder.
const QString shotsFolder = QStringLiteral(QUORVEL_SHOTS);

// The area screenshot's shortcut as stored by default: Ctrl+Shift+2.
constexpr GrabbedChord areaScreenshot{XKB_KEY_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};

void writeFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    ASSERT_TRUE(file.commit());
}

void saveShot(X11TestClient& client, const QString& name)
{
    QDir().mkpath(shotsFolder);
    EXPECT_TRUE(grabScreen(client).save(QDir(shotsFolder).filePath(name))) << qPrintable(name);
}

std::optional<QRect> readPlace(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> parts = file.readAll().split(' ');
    if (parts.size() != 4)
        return std::nullopt;
    return QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
}

bool closeTo(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
        std::abs(a.blue() - b.blue()) <= 24;
}

TEST(MainRoad, anAreaTakenAtItsShortcutIsPastedIntoTheAgentsMessageBox)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& desktop = *RealDesktop::shared();
    ASSERT_TRUE(TrayApplicationRun::startTrayHost(desktop)) << "the tray host (trayer) is needed";

    TrayApplicationRun quorvel(desktop);
    const QTemporaryDir exchange;
    const QString pasted = exchange.filePath(QStringLiteral("pasted.png"));
    const QString place = exchange.filePath(QStringLiteral("place"));
    // The receiver is the agent by its desktop entry, and the usual target by the setting.
    writeFile(QDir(quorvel.dataFolder()).filePath(QStringLiteral("applications/%1.desktop").arg(agentID)),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Claude\nExec=%1 %2 %3\n")
                  .arg(QStringLiteral(QUORVEL_RECEIVER), pasted, place)
                  .toUtf8());
    writeFile(QDir(quorvel.configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json")),
              QStringLiteral(R"({"pinnedTargetID": {"text": "%1"}, "hasFinishedOnboarding": {"bool": true}})")
                  .arg(agentID)
                  .toUtf8());

    QProcess* receiver = desktop.launch(QStringLiteral(QUORVEL_RECEIVER), {pasted, place});
    ASSERT_NE(receiver, nullptr);
    std::optional<QRect> picture;
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return (picture = readPlace(place)).has_value(); }))
        << "the receiver shows its picture";

    ASSERT_TRUE(quorvel.start(QStringLiteral(QUORVEL_BINARY)));
    std::optional<QRect> icon;
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return (icon = quorvel.trayIcon()).has_value(); }))
        << "the icon is in the tray";
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel.isGrabbed(areaScreenshot); }))
        << "the area screenshot's shortcut is registered";

    // The tray menu, for the record; Escape closes it.
    X11TestClient& x11 = quorvel.x11();
    x11.click(icon->center());
    RealDesktop::waitUntil([] { return false; }, 800ms);
    saveShot(x11, QStringLiteral("tray_menu.png"));
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Escape));
    RealDesktop::waitUntil([] { return false; }, 300ms);

    // The user works in the agent and takes part of its picture.
    x11.click(picture->topLeft() + QPoint(10, 10));
    x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Shift_L)}, x11.keycodeOf(XKB_KEY_2));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel.coversScreen(); }, 5s)) << "the area selector opens";
    const QRect area(picture->topLeft() + QPoint(40, 50), QSize(240, 160));
    x11.drag(area.topLeft(), area.bottomRight() + QPoint(1, 1), 12);
    x11.sync();

    ASSERT_TRUE(RealDesktop::waitUntil([&] { return QFile::exists(pasted); }, 15s))
        << "the picture arrives in the message box";
    RealDesktop::waitUntil([] { return false; }, 600ms);
    saveShot(x11, QStringLiteral("result_panel.png"));

    const QImage arrived(pasted);
    ASSERT_FALSE(arrived.isNull());
    EXPECT_NEAR(arrived.width(), area.width(), 2);
    EXPECT_NEAR(arrived.height(), area.height(), 2);
    // Every block the area holds whole arrives in its own colour.
    const QImage known = knownPicture();
    const QPoint offset = area.topLeft() - picture->topLeft();
    for (int y = knownBlockHeight / 2; y < known.height(); y += knownBlockHeight)
        for (int x = knownBlockWidth / 2; x < known.width(); x += knownBlockWidth) {
            const QPoint inArrived = QPoint(x, y) - offset;
            if (!QRect(QPoint(4, 4), arrived.size() - QSize(8, 8)).contains(inArrived))
                continue;
            EXPECT_TRUE(closeTo(arrived.pixelColor(inArrived), known.pixelColor(x, y)))
                << "block at " << x << "," << y;
        }
    desktop.end(receiver);
}

} // namespace
} // namespace quorvel::test
