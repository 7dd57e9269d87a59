// The main road on a real desktop: the real application, started as a session starts it,
// takes an area of the screen at its shortcut and pastes it into an agent's message box, and
// reads the words of an area into a text editor. Everything happens through the X server,
// as a person would do it.

#include "known_picture.h"
#include "model/history/history_entry.h"
#include "platform/linux/atspi_accessibility.h"
#include "platform/linux/x11/x11_window_list.h"
#include "quorvel_session.h"
#include "support/desktop_parts.h"
#include "support/focused_text.h"
#include "support/named_elements.h"
#include "support/real_accessibility.h"
#include "tray_application_test.h"
#include "window_place.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>

#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

// The agent the receiver stands for: a built-in one, so the registry tracks it.
const QString agentID = QStringLiteral("com.anthropic.claude");
const QString mousepadID = QStringLiteral("org.xfce.mousepad");
// Where the screenshots of this run go, under the build folder.
const QString shotsFolder = QStringLiteral(QUORVEL_SHOTS);

// The area screenshot's shortcut as stored by default: Ctrl+Shift+2.
constexpr GrabbedChord areaScreenshot{XKB_KEY_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};
// The marked-up screenshot's default shortcut: Ctrl+Shift+Alt+2.
constexpr GrabbedChord markedUpScreenshot{XKB_KEY_2, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_1};
// The cover of hidden areas, as the picture holds it.
const QColor coverColour = QColor::fromRgbF(0.17f, 0.14f, 0.11f);
// Text from an area has no shortcut by default; the session gives it Ctrl+Shift+4, stored as
// the key "4" (21) with the command flag (Ctrl) and Shift.
constexpr GrabbedChord textFromArea{XKB_KEY_4, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT};
const QJsonObject textFromAreaShortcut{{QStringLiteral("keyCode"), 21}, {QStringLiteral("modifiers"), 0x300}};

void saveShot(X11TestClient& client, const QString& name)
{
    QDir().mkpath(shotsFolder);
    EXPECT_TRUE(grabScreen(client).save(QDir(shotsFolder).filePath(name))) << qPrintable(name);
}

bool closeTo(QColor a, QColor b)
{
    return std::abs(a.red() - b.red()) <= 24 && std::abs(a.green() - b.green()) <= 24 &&
        std::abs(a.blue() - b.blue()) <= 24;
}

// A data value of the settings file: the JSON text of `value`, in base 64.
QJsonObject storedData(const QJsonObject& value)
{
    const QByteArray json = QJsonDocument(value).toJson(QJsonDocument::Compact);
    return {{QStringLiteral("data"), QString::fromLatin1(json.toBase64())}};
}

// Words as recognition may give them back: lower case, with single spaces.
QString looseWords(const QString& text)
{
    return text.simplified().toLower();
}

// One session of the application on the real desktop with a tray host: its settings are
// written before it starts, and helper windows of the tests report where they show.
class MainRoad : public TrayApplicationTest {
protected:
    // The settings the application starts with: set up already, sending to `target`, and
    // what `more` adds.
    void writeSettings(const QString& target, const QJsonObject& more = {})
    {
        QJsonObject settings{{QStringLiteral("pinnedTargetID"), QJsonObject{{QStringLiteral("text"), target}}},
                             {QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}};
        for (auto entry = more.begin(); entry != more.end(); ++entry)
            settings.insert(entry.key(), entry.value());
        writeFile(QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json")),
                  QJsonDocument(settings).toJson());
    }

    // Starts a helper window of the tests that writes its place to `placeFile`, and waits
    // for that place.
    std::optional<QRect> showHelper(const QString& program, const QStringList& arguments, const QString& placeFile)
    {
        if (!launch(program, arguments))
            return std::nullopt;
        std::optional<QRect> place;
        RealDesktop::waitUntil([&] { return (place = readPlace(placeFile)).has_value(); });
        return place;
    }

    // Starts the application and waits until its icon is in the tray and `chord` is its own.
    void startQuorvel(const GrabbedChord& chord)
    {
        ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
        // A loaded machine takes a while to start a sanitizer build.
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return (icon = quorvel->trayIcon()).has_value(); }, 30s))
            << "the icon is in the tray";
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isGrabbed(chord); })) << "the shortcut is registered";
    }

    // Clicks into a window, presses `chord` and drags `area` once the selector is open.
    void dragAreaAtShortcut(QPoint clickAt, const GrabbedChord& chord, const QRect& area)
    {
        X11TestClient& x11 = quorvel->x11();
        x11.click(clickAt);
        QList<std::uint8_t> modifiers{x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Shift_L)};
        if (chord.modifiers & XCB_MOD_MASK_1)
            modifiers.append(x11.keycodeOf(XKB_KEY_Alt_L));
        x11.tapChord(modifiers, x11.keycodeOf(chord.keysym));
        x11.sync();
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 5s)) << "the area selector opens";
        x11.drag(area.topLeft(), area.bottomRight() + QPoint(1, 1), 12);
        x11.sync();
    }

    // Writes the receiver's desktop entry as the agent's and shows the receiver.
    std::optional<QRect> showReceiver(const QString& pasted, const QString& place)
    {
        writeFile(QDir(quorvel->dataFolder()).filePath(QStringLiteral("applications/%1.desktop").arg(agentID)),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=Claude\nExec=%1 %2 %3\n")
                      .arg(QStringLiteral(QUORVEL_RECEIVER), pasted, place)
                      .toUtf8());
        writeSettings(agentID);
        return showHelper(QStringLiteral(QUORVEL_RECEIVER), {pasted, place}, place);
    }

    std::optional<QRect> icon;
};

TEST_F(MainRoad, anAreaTakenAtItsShortcutIsPastedIntoTheAgentsMessageBox)
{
    const QString pasted = exchange.filePath(QStringLiteral("pasted.png"));
    const QString place = exchange.filePath(QStringLiteral("place"));
    // The receiver is the agent by its desktop entry, and the usual target by the setting.
    writeFile(QDir(quorvel->dataFolder()).filePath(QStringLiteral("applications/%1.desktop").arg(agentID)),
              QStringLiteral("[Desktop Entry]\nType=Application\nName=Claude\nExec=%1 %2 %3\n")
                  .arg(QStringLiteral(QUORVEL_RECEIVER), pasted, place)
                  .toUtf8());
    writeSettings(agentID);

    const std::optional<QRect> picture = showHelper(QStringLiteral(QUORVEL_RECEIVER), {pasted, place}, place);
    ASSERT_TRUE(picture) << "the receiver shows its picture";
    startQuorvel(areaScreenshot);
    if (HasFatalFailure())
        return;

    // The tray menu, for the record; Escape closes it.
    X11TestClient& x11 = quorvel->x11();
    x11.click(icon->center());
    RealDesktop::waitUntil([] { return false; }, 800ms);
    saveShot(x11, QStringLiteral("tray_menu.png"));
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Escape));
    RealDesktop::waitUntil([] { return false; }, 300ms);

    // The user works in the agent and takes part of its picture.
    const QRect area(picture->topLeft() + QPoint(40, 50), QSize(240, 160));
    dragAreaAtShortcut(picture->topLeft() + QPoint(10, 10), areaScreenshot, area);
    if (HasFatalFailure())
        return;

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
            EXPECT_TRUE(closeTo(arrived.pixelColor(inArrived), known.pixelColor(x, y))) << "block at " << x << "," << y;
        }
}

// The side mouse button chosen in the settings (its third choice, X's button 8): one
// drag with it opens the selector and takes the area it covers.
TEST_F(MainRoad, theSideButtonsDragTakesTheAreaInOneGesture)
{
    const QString pasted = exchange.filePath(QStringLiteral("pasted.png"));
    const QString place = exchange.filePath(QStringLiteral("place"));
    const std::optional<QRect> picture = showReceiver(pasted, place);
    ASSERT_TRUE(picture) << "the receiver shows its picture";
    writeSettings(agentID,
                  {{QStringLiteral("mouseButton"), QJsonObject{{QStringLiteral("int"), QStringLiteral("3")}}}});
    startQuorvel(areaScreenshot);
    if (HasFatalFailure())
        return;

    // The button is taken just after the shortcuts; a press before that goes elsewhere.
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isButtonGrabbed(8); })) << "the side button is taken";

    X11TestClient& x11 = quorvel->x11();
    const QRect area(picture->topLeft() + QPoint(40, 50), QSize(240, 160));
    x11.movePointer(area.topLeft());
    x11.pressButton(8);
    for (int step = 1; step <= 12; ++step)
        x11.movePointer(area.topLeft() + (area.bottomRight() + QPoint(1, 1) - area.topLeft()) * step / 12);
    x11.sync();
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 15s))
        << "the selector follows the drag";
    x11.releaseButton(8);
    x11.sync();

    ASSERT_TRUE(RealDesktop::waitUntil([&] { return QFile::exists(pasted); }, 15s))
        << "the area arrives without a second drag";
    const QImage arrived(pasted);
    ASSERT_FALSE(arrived.isNull());
    EXPECT_NEAR(arrived.width(), area.width(), 2);
    EXPECT_NEAR(arrived.height(), area.height(), 2);
}

// Where the captured area shows on screen, several times its size: the box around the long
// runs of pixels in the colour of a block that `area` of the known picture holds. The
// receiver's own blocks, at their size, are too narrow to count.
std::optional<QRect> findShownArea(const QImage& screen, const QRect& area)
{
    constexpr int longRun = 120;
    QList<QRgb> colours;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 8; ++column) {
            const QRect block(column * knownBlockWidth, row * knownBlockHeight, knownBlockWidth, knownBlockHeight);
            if (area.intersects(block))
                colours.append(knownBlockColor(column, row).rgb());
        }
    const auto blockOf = [&](QRgb pixel) {
        for (qsizetype i = 0; i < colours.size(); ++i)
            if (std::abs(qRed(colours[i]) - qRed(pixel)) <= 2 && std::abs(qGreen(colours[i]) - qGreen(pixel)) <= 2 &&
                std::abs(qBlue(colours[i]) - qBlue(pixel)) <= 2)
                return i;
        return qsizetype(-1);
    };
    QRect found;
    for (int y = 0; y < screen.height(); y += 2) {
        int start = 0;
        qsizetype current = -1;
        for (int x = 0; x <= screen.width(); ++x) {
            const qsizetype block = x < screen.width() ? blockOf(screen.pixel(x, y)) : -1;
            if (block == current)
                continue;
            if (current >= 0 && x - start >= longRun)
                found |= QRect(start, y, x - start, 1);
            current = block;
            start = x;
        }
    }
    if (found.isEmpty())
        return std::nullopt;
    return found;
}

// How many pixels of `within` are the markup editor's mark colour.
int markColourPixels(const QImage& image, const QRect& within)
{
    const QColor markColour = QColor::fromRgbF(0.78f, 0.28f, 0.12f);
    int count = 0;
    for (int y = within.top(); y <= within.bottom(); ++y)
        for (int x = within.left(); x <= within.right(); ++x) {
            const QColor seen = image.pixelColor(x, y);
            count += std::abs(seen.red() - markColour.red()) < 24 && std::abs(seen.green() - markColour.green()) < 24 &&
                std::abs(seen.blue() - markColour.blue()) < 24;
        }
    return count;
}

TEST_F(MainRoad, aMarkedUpScreenshotArrivesWithItsMarks)
{
    const QString pasted = exchange.filePath(QStringLiteral("pasted.png"));
    const QString place = exchange.filePath(QStringLiteral("place"));
    const std::optional<QRect> picture = showReceiver(pasted, place);
    ASSERT_TRUE(picture) << "the receiver shows its picture";
    startQuorvel(markedUpScreenshot);
    if (HasFatalFailure())
        return;

    const QRect area(picture->topLeft() + QPoint(40, 50), QSize(240, 160));
    dragAreaAtShortcut(picture->topLeft() + QPoint(10, 10), markedUpScreenshot, area);
    if (HasFatalFailure())
        return;

    // The editor opens with the capture in the middle of the screen.
    X11TestClient& x11 = quorvel->x11();
    std::optional<QRect> canvas;
    const bool editorShown = RealDesktop::waitUntil(
        [&] { return (canvas = findShownArea(grabScreen(x11), area.translated(-picture->topLeft()))).has_value(); },
        10s);
    if (!editorShown)
        saveShot(x11, QStringLiteral("markup_editor_missing.png"));
    ASSERT_TRUE(editorShown) << "the markup editor shows the capture";
    RealDesktop::waitUntil([] { return false; }, 300ms);
    const auto at = [&](double x, double y) {
        return canvas->topLeft() + QPoint(int(x * canvas->width()), int(y * canvas->height()));
    };
    // An arrow with the tool the editor starts with, then a hidden area with X.
    x11.drag(at(0.1, 0.15), at(0.45, 0.5), 10);
    // A person lets go of the mouse well before reaching for the next tool's key.
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] {
            const QRect upperLeft(canvas->topLeft(), canvas->size() / 2);
            return markColourPixels(grabScreen(x11), upperLeft) > 40;
        },
        5s))
        << "the arrow shows on the canvas";
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_x));
    x11.drag(at(0.55, 0.5), at(0.9, 0.9), 10);
    x11.sync();
    RealDesktop::waitUntil([] { return false; }, 500ms);
    saveShot(x11, QStringLiteral("markup_editor.png"));

    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Return));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return QFile::exists(pasted); }, 15s))
        << "the marked-up picture arrives in the message box";
    RealDesktop::waitUntil([] { return false; }, 600ms);
    const QImage arrived(pasted);
    ASSERT_FALSE(arrived.isNull());
    arrived.save(QDir(shotsFolder).filePath(QStringLiteral("markup_arrived.png")));
    EXPECT_NEAR(arrived.width(), area.width(), 2);
    EXPECT_NEAR(arrived.height(), area.height(), 2);
    // The middle of the hidden area is the cover and nothing of the picture under it.
    const QPoint hiddenMiddle(int(0.725 * arrived.width()), int(0.7 * arrived.height()));
    for (const QPoint offset : {QPoint(0, 0), QPoint(-15, -10), QPoint(15, 10)})
        EXPECT_EQ(arrived.pixelColor(hiddenMiddle + offset).rgb(), coverColour.rgb()) << "cover at " << offset.x();
    // The arrow drawn first is a line in the mark colour across the upper left, not a
    // second cover.
    const bool arrowSeen = markColourPixels(arrived, QRect(0, 0, arrived.width() / 2, arrived.height() / 2)) > 40;
    EXPECT_TRUE(arrowSeen) << "the arrow crosses the middle of its drag";
}

TEST_F(MainRoad, theWordsOfAnAreaArePastedIntoATextEditor)
{
    const QString words = QStringLiteral("Purple giraffes read quietly");
    writeSettings(mousepadID, {{QStringLiteral("shortcut.textFromArea"), storedData(textFromAreaShortcut)}});

    QProcess* editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const auto editorID = qint32(editor->processId());
    X11WindowList windows(desktop->display());
    AtspiAccessibility accessibility(windows, [](quint32) { return false; });
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedText(accessibility, editorID).has_value(); }, 20s))
        << "the editor shows its empty document";
    // The words are looked for in the document's own text, wherever the editor's focus is then.
    const std::optional<AXElement> document = focusedElement(accessibility, editorID);
    ASSERT_TRUE(document);

    const QString place = exchange.filePath(QStringLiteral("sheet-place"));
    const std::optional<QRect> sheet = showHelper(QStringLiteral(QUORVEL_TEXT_SHEET), {words, place}, place);
    ASSERT_TRUE(sheet) << "the sheet shows its words";
    startQuorvel(textFromArea);
    if (HasFatalFailure())
        return;

    // The user reads a sheet and sends its words; the area keeps inside the sheet's margin.
    dragAreaAtShortcut(sheet->topLeft() + QPoint(10, 10), textFromArea, sheet->adjusted(8, 8, -8, -8));
    if (HasFatalFailure())
        return;

    // The text engine loads while the area is dragged, and an area dragged by XTest takes
    // no time: a sanitized build on a busy machine reads well after the release.
    QString arrived;
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] {
            arrived = textOf(accessibility, *document).value_or(QString());
            return looseWords(arrived).contains(looseWords(words));
        },
        45s))
        << "the words arrive in the editor: \"" << qPrintable(arrived) << "\"; the focused element holds \""
        << qPrintable(focusedText(accessibility, editorID).value_or(QStringLiteral("(no text)"))) << '"';
    RealDesktop::waitUntil([] { return false; }, 600ms);
    saveShot(quorvel->x11(), QStringLiteral("text_in_editor.png"));
}

TEST_F(MainRoad, homeShowsARealCaptureAndSendsATextOfTheHistoryAgainIntoATextEditor)
{
    const QString words = QStringLiteral("Orange pelicans hum softly");
    writeSettings(mousepadID);
    // Yesterday the user sent these words; the history holds them as the application wrote them.
    HistoryEntry yesterday;
    yesterday.date = QDateTime::currentDateTime().addDays(-1);
    yesterday.kind = QStringLiteral("Text");
    yesterday.detail = words;
    yesterday.outcome = QStringLiteral("Copied");
    yesterday.text = words;
    const QString historyFile = QDir(quorvel->dataFolder()).filePath(QStringLiteral("Quorvel/history.json"));
    writeFile(historyFile, QJsonDocument(QJsonArray{yesterday.toJson()}).toJson());

    QProcess* editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const auto editorID = qint32(editor->processId());
    RealAccessibility real(desktop->display());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedText(real.accessibility, editorID).has_value(); }, 20s))
        << "the editor shows its empty document";
    // The words are looked for in the document's own text, wherever the editor's focus is then.
    const std::optional<AXElement> document = focusedElement(real.accessibility, editorID);
    ASSERT_TRUE(document);
    const std::optional<QRect> picture =
        showHelper(QStringLiteral(QUORVEL_RECEIVER),
                   {exchange.filePath(QStringLiteral("unused.png")), exchange.filePath(QStringLiteral("place"))},
                   exchange.filePath(QStringLiteral("place")));
    ASSERT_TRUE(picture) << "a picture to take";
    startQuorvel(areaScreenshot);
    if (HasFatalFailure())
        return;

    // A real capture of part of the picture goes to the editor and into the history.
    dragAreaAtShortcut(picture->topLeft() + QPoint(10, 10), areaScreenshot,
                       QRect(picture->topLeft() + QPoint(40, 50), QSize(240, 160)));
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            QFile file(historyFile);
            return file.open(QIODevice::ReadOnly) && QJsonDocument::fromJson(file.readAll()).array().size() == 2;
        },
        15s))
        << "the capture is in the history";

    // "Open Quorvel", the first row of the tray menu, shows Home with the capture's picture.
    X11TestClient& x11 = quorvel->x11();
    x11.click(icon->center());
    RealDesktop::waitUntil([] { return false; }, 800ms);
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Down));
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Return));
    x11.sync();
    const auto quorvelID = qint32(quorvel->process()->processId());
    const AXElement application = real.accessibility.applicationElement(quorvelID);
    std::optional<AXElement> search;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            return (search = findNamed(real.accessibility, application, QStringLiteral("Search history"))).has_value();
        },
        10s))
        << "Home shows the history";
    RealDesktop::waitUntil([] { return false; }, 800ms);
    saveShot(x11, QStringLiteral("home_with_capture.png"));

    // The user finds yesterday's words and sends them again.
    std::optional<QRect> field = frameOf(real.accessibility, *search);
    ASSERT_TRUE(field);
    x11.click(field->center());
    x11.sync();
    // The window manager lets a click through once it has decided on the focus, and holds no
    // keys back meanwhile: they are typed once the field has the keyboard.
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const auto focused = focusedElement(real.accessibility, quorvelID);
            const auto name =
                focused ? real.accessibility.attribute(*focused, QStringLiteral("AXTitle")) : std::nullopt;
            const auto* text = name ? std::get_if<QString>(&*name) : nullptr;
            return text && *text == QStringLiteral("Search history");
        },
        10s))
        << "the search field has the keyboard";
    for (const char letter : QByteArrayLiteral("pelicans"))
        if (letter)
            x11.tapChord({}, x11.keycodeOf(std::uint32_t(letter)));
    x11.sync();
    if (!RealDesktop::waitUntil([&] { return textOf(real.accessibility, *search) == QStringLiteral("pelicans"); },
                                5s)) {
        saveShot(x11, QStringLiteral("history_search_missing.png"));
        FAIL() << "the search field takes the words: \""
               << qPrintable(textOf(real.accessibility, *search).value_or(QStringLiteral("(no text)")))
               << "\"; the application's focused element holds \""
               << qPrintable(focusedText(real.accessibility, quorvelID).value_or(QStringLiteral("(no text)"))) << '"';
    }
    RealDesktop::waitUntil([] { return false; }, 300ms);
    // The only row left lies under the search field: its day's title, then the row.
    for (int notch = 0; notch < 10; ++notch)
        x11.click(field->center() + QPoint(-300, 0), 5);
    RealDesktop::waitUntil([] { return false; }, 300ms);
    field = frameOf(real.accessibility, *search);
    ASSERT_TRUE(field);
    x11.movePointer(QPoint(field->right() - 360, field->bottom() + 6 + 20 + 15 + 8 + 22));
    x11.sync();
    std::optional<AXElement> sendAgain;
    std::optional<QRect> button;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            sendAgain = findNamed(real.accessibility, application, QStringLiteral("Send again"));
            button = sendAgain ? frameOf(real.accessibility, *sendAgain) : std::nullopt;
            return button && !button->isEmpty() && button->top() > field->bottom();
        },
        5s))
        << "the row under the pointer offers to send it again";
    saveShot(x11, QStringLiteral("home_row_hovered.png"));
    x11.click(button->center());
    x11.sync();

    // It waits in the preview until the user pastes it. The menu bar's Edit menu has a
    // "Paste" of its own: the preview's lies below Home's rows.
    std::optional<QRect> paste;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            for (const AXElement& found : findAllNamed(real.accessibility, application, QStringLiteral("Paste"))) {
                paste = frameOf(real.accessibility, found);
                if (paste && !paste->isEmpty() && paste->top() > button->bottom())
                    return true;
            }
            return false;
        },
        10s))
        << "the preview shows what goes";
    // The panel slides in; on a loaded machine a click at where its button first showed
    // lands beside it. Click once the button stays put.
    std::optional<QRect> settled;
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            RealDesktop::waitUntil([] { return false; }, 300ms);
            settled = paste;
            for (const AXElement& found : findAllNamed(real.accessibility, application, QStringLiteral("Paste"))) {
                const auto frame = frameOf(real.accessibility, found);
                if (frame && !frame->isEmpty() && frame->top() > button->bottom())
                    paste = frame;
            }
            return paste == settled;
        },
        10s))
        << "the preview comes to rest";
    saveShot(x11, QStringLiteral("preview_before_sending_again.png"));
    x11.click(paste->center());
    x11.sync();

    QString arrived;
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] {
            arrived = textOf(real.accessibility, *document).value_or(QString());
            return arrived.contains(words);
        },
        15s))
        << "the words arrive in the editor: \"" << qPrintable(arrived) << "\"; the focused element holds \""
        << qPrintable(focusedText(real.accessibility, editorID).value_or(QStringLiteral("(no text)"))) << '"';
    RealDesktop::waitUntil([] { return false; }, 600ms);
    saveShot(x11, QStringLiteral("sent_again_into_editor.png"));
}

// The chord the user records for the area screenshot on the Shortcuts page: Ctrl+Alt+5.
constexpr GrabbedChord recordedChord{XKB_KEY_5, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1};

TEST_F(MainRoad, aShortcutRecordedOnTheShortcutsPageWorksAtOnceOverAnotherApplication)
{
    writeSettings(mousepadID);
    QProcess* editor = startEditor();
    if (!editor)
        QUORVEL_SKIP_WITHOUT_DESKTOP_PART() << "mousepad is not installed";
    const auto editorID = qint32(editor->processId());
    RealAccessibility real(desktop->display());
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return focusedText(real.accessibility, editorID).has_value(); }, 20s))
        << "the editor shows its empty document";
    startQuorvel(areaScreenshot);
    if (HasFatalFailure())
        return;

    // "Open Quorvel" from the tray menu, then the sidebar's Shortcuts entry.
    X11TestClient& x11 = quorvel->x11();
    x11.click(icon->center());
    RealDesktop::waitUntil([] { return false; }, 800ms);
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Down));
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Return));
    x11.sync();
    const auto quorvelID = qint32(quorvel->process()->processId());
    const AXElement application = real.accessibility.applicationElement(quorvelID);
    const auto clickNamed = [&](const QString& name) {
        std::optional<QRect> frame;
        const bool found = RealDesktop::waitUntil(
            [&] {
                const std::optional<AXElement> element = findNamed(real.accessibility, application, name);
                frame = element ? frameOf(real.accessibility, *element) : std::nullopt;
                return frame && !frame->isEmpty();
            },
            10s);
        if (found) {
            x11.click(frame->center());
            x11.sync();
        }
        return found;
    };
    ASSERT_TRUE(clickNamed(QStringLiteral("Shortcuts"))) << "the main window shows its sidebar";
    // A recording cap lets go when any of the application's windows loses the focus: it is
    // pressed once the window manager has given the main window the keyboard.
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->hasKeyboardFocus(); }, 10s))
        << "the main window has the keyboard";

    // The area screenshot's key cap records; while it does, the old chord is released.
    ASSERT_TRUE(clickNamed(QStringLiteral("Screenshot an area: Ctrl+Shift+2"))) << "the page shows the area's cap";
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return !quorvel->isGrabbed(areaScreenshot); }, 5s))
        << "our own grabs are released while the cap records";
    saveShot(x11, QStringLiteral("shortcuts_recording.png"));
    x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Alt_L)}, x11.keycodeOf(recordedChord.keysym));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isGrabbed(recordedChord); }, 5s))
        << "the new chord is registered at once";
    EXPECT_FALSE(quorvel->isGrabbed(areaScreenshot)) << "the old chord is free again";
    EXPECT_TRUE(RealDesktop::waitUntil(
        [&] {
            return findNamed(real.accessibility, application, QStringLiteral("Screenshot an area: Ctrl+Alt+5"))
                .has_value();
        },
        5s))
        << "the cap shows the new chord";
    saveShot(x11, QStringLiteral("shortcuts_recorded.png"));

    // Back in the editor, the new chord opens the area selector.
    std::optional<quint32> editorWindow;
    for (const WindowInfo& window : real.windowList.windows())
        if (window.ownerPid == editorID)
            editorWindow = window.number;
    ASSERT_TRUE(editorWindow) << "the editor's window is listed";
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            real.raiser.raise(*editorWindow);
            // Above the main window, which stays open behind it.
            for (const WindowInfo& window : real.windowList.windows())
                if (window.ownerPid == editorID || window.ownerPid == quorvelID)
                    return window.ownerPid == editorID;
            return false;
        },
        5s))
        << "the editor comes to the front";
    x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Alt_L)}, x11.keycodeOf(recordedChord.keysym));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 5s)) << "the area selector opens";
    saveShot(x11, QStringLiteral("recorded_chord_selector.png"));
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Escape));
    x11.sync();
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return !quorvel->coversScreen(); }, 5s)) << "Escape closes it";
}

// The workflows the application stored, as its settings file holds them.
QJsonArray storedWorkflows(const QString& configFolder)
{
    QFile file(QDir(configFolder).filePath(QStringLiteral("quorvel/app.quorvel.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QJsonObject stored =
        QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("customActions")).toObject();
    return QJsonDocument::fromJson(QByteArray::fromBase64(stored.value(QStringLiteral("data")).toString().toLatin1()))
        .array();
}

TEST_F(MainRoad, aWorkflowMadeInTheEditorRunsAtItsShortcutAndPastesTheScreen)
{
    const QString pasted = exchange.filePath(QStringLiteral("pasted.png"));
    const QString place = exchange.filePath(QStringLiteral("place"));
    const std::optional<QRect> picture = showReceiver(pasted, place);
    ASSERT_TRUE(picture) << "the receiver shows its picture";
    startQuorvel(areaScreenshot);
    if (HasFatalFailure())
        return;
    X11TestClient& x11 = quorvel->x11();
    RealAccessibility real(desktop->display());
    const AXElement application = real.accessibility.applicationElement(qint32(quorvel->process()->processId()));
    // Waits for the control whose name matches and clicks its middle.
    const auto clickNamed = [&](const std::function<bool(const QString&)>& matches) {
        std::optional<QRect> frame;
        const bool found = RealDesktop::waitUntil(
            [&] {
                // A row's label carries the name of its control too; the control is wanted.
                const auto element =
                    findNamedLike(real.accessibility, application, [&](const QString& name, const QString& role) {
                        return role != QStringLiteral("AXStaticText") && matches(name);
                    });
                frame = element ? frameOf(real.accessibility, *element) : std::nullopt;
                return frame && !frame->isEmpty();
            },
            10s);
        if (!found) {
            saveShot(x11, QStringLiteral("workflow_control_missing.png"));
            return false;
        }
        x11.click(frame->center());
        x11.sync();
        return true;
    };
    const auto named = [](const QString& title) { return [title](const QString& name) { return name == title; }; };

    // "Open Quorvel", the first row of the tray menu, shows the main window; then Workflows.
    x11.click(icon->center());
    RealDesktop::waitUntil([] { return false; }, 800ms);
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Down));
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Return));
    x11.sync();
    ASSERT_TRUE(clickNamed(named(QStringLiteral("Workflows")))) << "the sidebar offers Workflows";
    ASSERT_TRUE(clickNamed(named(QStringLiteral("Add a workflow")))) << "the empty page offers a blank one";
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return storedWorkflows(quorvel->configFolder()).size() == 1; }, 5s))
        << "the blank workflow is stored at once";

    // The capture: the whole screen, two entries below the area in the "Send" list.
    ASSERT_TRUE(clickNamed(named(QStringLiteral("Send")))) << "the editor shows its capture";
    RealDesktop::waitUntil([] { return false; }, 600ms);
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Down));
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Down));
    x11.tapChord({}, x11.keycodeOf(XKB_KEY_Return));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const QJsonArray stored = storedWorkflows(quorvel->configFolder());
            return stored.size() == 1 &&
                stored[0].toObject().value(QStringLiteral("capture")).toString() == QStringLiteral("fullScreen");
        },
        5s))
        << "the whole screen is stored as the capture";

    // The shortcut: Ctrl+Alt+8, grabbed on the X server as soon as it is recorded.
    ASSERT_TRUE(clickNamed([](const QString& name) { return name.endsWith(QStringLiteral(": None")); }))
        << "the editor shows the shortcut field";
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return !quorvel->isGrabbed(areaScreenshot); }, 5s))
        << "the field records, with the application's own chords let go meanwhile";
    constexpr GrabbedChord ctrlAlt8{XKB_KEY_8, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1};
    x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Alt_L)}, x11.keycodeOf(ctrlAlt8.keysym));
    x11.sync();
    if (!RealDesktop::waitUntil([&] { return quorvel->isGrabbed(ctrlAlt8); }, 5s)) {
        saveShot(x11, QStringLiteral("workflow_shortcut_missing.png"));
        FAIL() << "the workflow's shortcut is a key grab at once";
    }
    RealDesktop::waitUntil([] { return false; }, 600ms);
    saveShot(x11, QStringLiteral("workflow_editor.png"));

    // Pressed in the agent, it takes the screen and pastes it there.
    x11.click(picture->topLeft() + QPoint(10, 10));
    x11.tapChord({x11.keycodeOf(XKB_KEY_Control_L), x11.keycodeOf(XKB_KEY_Alt_L)}, x11.keycodeOf(ctrlAlt8.keysym));
    x11.sync();
    ASSERT_TRUE(RealDesktop::waitUntil([&] { return QFile::exists(pasted); }, 15s))
        << "the picture arrives in the message box";
    RealDesktop::waitUntil([] { return false; }, 600ms);
    saveShot(x11, QStringLiteral("workflow_result.png"));
    const QImage arrived(pasted);
    ASSERT_FALSE(arrived.isNull());
    EXPECT_NEAR(double(arrived.width()) / arrived.height(),
                double(RealDesktop::screenWidth) / RealDesktop::screenHeight, 0.01)
        << "the whole screen";
}

} // namespace
} // namespace quorvel::test
