// Several captures sent as one message on a real desktop: the real application, started as
// a session starts it, stacks area captures from the bar after each capture and sends them
// with a saved prompt into a chat-shaped receiver; the clipboard takes what it can of a
// stack and the rest keeps waiting. Everything happens through the X server, as a person
// would do it.

#include "quorvel_session.h"
#include "support/focused_text.h"
#include "support/real_accessibility.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

const QString stackAgentID = QStringLiteral("com.anthropic.claude");

void writeStackRoadFile(const QString& path, const QByteArray& content)
{
    QDir().mkpath(QFileInfo(path).path());
    QSaveFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    ASSERT_TRUE(file.commit());
}

class StackRoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        desktop = RealDesktop::shared();
        ASSERT_TRUE(TrayApplicationRun::startTrayHost(*desktop)) << "the tray host (trayer) is needed";
        quorvel.emplace(*desktop);
        quorvel->x11().releaseHeldKeys();
        real = std::make_unique<RealAccessibility>(desktop->display());
    }

    void TearDown() override
    {
        quorvel.reset();
        if (desktop && receiver)
            desktop->end(receiver);
    }

    // The receiver is the usual agent by its desktop entry and the setting; the setup is
    // done. Starts it and then the application.
    void startReceiverAndQuorvel()
    {
        const QString pasted = exchange.filePath(QStringLiteral("pasted.png"));
        const QString placeFile = exchange.filePath(QStringLiteral("place"));
        writeStackRoadFile(
            QDir(quorvel->dataFolder()).filePath(QStringLiteral("applications/%1.desktop").arg(stackAgentID)),
            QStringLiteral("[Desktop Entry]\nType=Application\nName=Claude\nExec=%1 %2 %3\n")
                .arg(QStringLiteral(QUORVEL_RECEIVER), pasted, placeFile)
                .toUtf8());
        const QJsonObject settings{
            {QStringLiteral("pinnedTargetID"), QJsonObject{{QStringLiteral("text"), stackAgentID}}},
            {QStringLiteral("hasFinishedOnboarding"), QJsonObject{{QStringLiteral("bool"), true}}}};
        writeStackRoadFile(QDir(quorvel->configFolder()).filePath(QStringLiteral("quorvel/app.quorvel.json")),
                           QJsonDocument(settings).toJson());
        receiver = desktop->launch(QStringLiteral(QUORVEL_RECEIVER), {pasted, placeFile});
        ASSERT_TRUE(receiver);
        ASSERT_TRUE(RealDesktop::waitUntil([&] {
            QFile file(placeFile);
            if (!file.open(QIODevice::ReadOnly))
                return false;
            const QList<QByteArray> parts = file.readAll().split(' ');
            if (parts.size() != 4)
                return false;
            picture = QRect(parts[0].toInt(), parts[1].toInt(), parts[2].toInt(), parts[3].toInt());
            return true;
        })) << "the receiver shows its picture";
        ASSERT_TRUE(quorvel->start(QStringLiteral(QUORVEL_BINARY)));
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->isGrabbed(sendListChord); }, 60s))
            << "the Send list's shortcut is registered";
    }

    // The application's window that has the keyboard focus, if one has it.
    std::optional<xcb_window_t> quorvelFocus()
    {
        X11TestClient& x11 = quorvel->x11();
        const auto focused = xcb_get_input_focus_reply(x11.connection, xcb_get_input_focus(x11.connection), nullptr);
        if (!focused)
            return std::nullopt;
        xcb_window_t window = focused->focus;
        free(focused);
        const xcb_atom_t pidAtom = x11.atom("_NET_WM_PID");
        // The focus may sit on a child of the client window.
        for (int depth = 0; depth < 4 && window != XCB_NONE && window != x11.root; ++depth) {
            const auto property = xcb_get_property_reply(
                x11.connection, xcb_get_property(x11.connection, 0, window, pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr);
            const bool named = property && xcb_get_property_value_length(property) == 4;
            const quint32 pid = named ? *static_cast<const quint32*>(xcb_get_property_value(property)) : 0;
            free(property);
            if (named)
                return qint64(pid) == quorvel->process()->processId() ? std::optional(window) : std::nullopt;
            const auto tree = xcb_query_tree_reply(x11.connection, xcb_query_tree(x11.connection, window), nullptr);
            window = tree ? tree->parent : XCB_NONE;
            free(tree);
        }
        return std::nullopt;
    }

    // Waits until a new window of the application (the Send list, the bar) has the keyboard
    // and keeps it for a moment, so that it is settled when the next key comes.
    bool nextWindowTakesKeys()
    {
        std::optional<xcb_window_t> candidate;
        int steadyChecks = 0;
        return RealDesktop::waitUntil(
            [&] {
                // The area selector covers the screen and has the keyboard until it closes.
                const auto focus = quorvel->coversScreen() ? std::nullopt : quorvelFocus();
                if (!focus || focus == lastWindow) {
                    candidate.reset();
                    return false;
                }
                steadyChecks = focus == candidate ? steadyChecks + 1 : 0;
                candidate = focus;
                if (steadyChecks < 3)
                    return false;
                lastWindow = focus;
                return true;
            },
            20s);
    }

    void tap(std::uint32_t keysym, const QList<std::uint32_t>& modifiers = {})
    {
        X11TestClient& x11 = quorvel->x11();
        QList<std::uint8_t> held;
        for (const std::uint32_t modifier : modifiers)
            held.append(x11.keycodeOf(modifier));
        x11.tapChord(held, x11.keycodeOf(keysym));
        x11.sync();
    }

    // Opens the Send list from the receiver, as a person does; it takes the keyboard.
    void openSendList()
    {
        quorvel->x11().click(picture.topLeft() + QPoint(10, 10));
        tap(XKB_KEY_1, {XKB_KEY_Control_L, XKB_KEY_Shift_L});
        ASSERT_TRUE(nextWindowTakesKeys()) << "the Send list opens";
    }

    // With the Send list open, takes an area of the screen with the bar after it.
    void captureArea(const QRect& area, bool askForTheBar)
    {
        tap(XKB_KEY_s, askForTheBar ? QList<std::uint32_t>{XKB_KEY_Shift_L} : QList<std::uint32_t>{});
        ASSERT_TRUE(RealDesktop::waitUntil([&] { return quorvel->coversScreen(); }, 10s)) << "the area selector opens";
        X11TestClient& x11 = quorvel->x11();
        x11.drag(area.topLeft(), area.bottomRight() + QPoint(1, 1), 12);
        x11.sync();
        ASSERT_TRUE(nextWindowTakesKeys()) << "the bar after the capture takes the keyboard";
    }

    // The window that holds the clipboard; none while nobody does. Quorvel serves it from a
    // window of its own connection, which names no process.
    xcb_window_t clipboardOwner()
    {
        X11TestClient& x11 = quorvel->x11();
        const auto owner = xcb_get_selection_owner_reply(
            x11.connection, xcb_get_selection_owner(x11.connection, x11.atom("CLIPBOARD")), nullptr);
        const xcb_window_t window = owner ? owner->owner : XCB_NONE;
        free(owner);
        return window;
    }

    // The receiver's message box, as its application shows it.
    QString messageText()
    {
        return focusedText(real->accessibility, qint32(receiver->processId())).value_or(QString());
    }

    // The areas of the receiver's picture that the captures take, each of its own size.
    QRect areaNumber(int number) const
    {
        return QRect(picture.topLeft() + QPoint(20 + 30 * number, 20), QSize(200 - 20 * number, 120 - 10 * number));
    }

    static QString pictureMark(const QRect& area)
    {
        return QStringLiteral("[picture %1×%2]").arg(area.width()).arg(area.height());
    }

    RealDesktop* desktop = nullptr;
    std::optional<TrayApplicationRun> quorvel;
    std::unique_ptr<RealAccessibility> real;
    QTemporaryDir exchange;
    QProcess* receiver = nullptr;
    QRect picture;
    std::optional<xcb_window_t> lastWindow;
};

TEST_F(StackRoad, threeStackedAreasAndAPromptArriveAsOneMessageInOrder)
{
    startReceiverAndQuorvel();
    if (HasFatalFailure())
        return;

    // The first capture asks for the bar; "=" puts it on the stack and the Send list comes
    // back for the next one, which then gets the bar by itself.
    openSendList();
    if (HasFatalFailure())
        return;
    for (int number = 0; number < 3 && !HasFatalFailure(); ++number) {
        if (number > 0) {
            ASSERT_TRUE(nextWindowTakesKeys()) << "the Send list comes back";
        }
        captureArea(areaNumber(number), number == 0);
        if (HasFatalFailure())
            return;
        if (number < 2)
            tap(XKB_KEY_equal);
    }
    // The first saved prompt, then Return: everything goes as one message.
    tap(XKB_KEY_1);
    tap(XKB_KEY_Return);

    const QString expected = pictureMark(areaNumber(0)) + pictureMark(areaNumber(1)) + pictureMark(areaNumber(2)) +
        QStringLiteral("What's wrong here?");
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return messageText() == expected; }, 20s))
        << "arrived: " << qPrintable(messageText());
}

TEST_F(StackRoad, theClipboardTakesOnePictureOfAStackAndTheOtherKeepsWaiting)
{
    startReceiverAndQuorvel();
    if (HasFatalFailure())
        return;
    openSendList();
    if (HasFatalFailure())
        return;
    captureArea(areaNumber(0), true);
    if (HasFatalFailure())
        return;
    tap(XKB_KEY_equal);
    ASSERT_TRUE(nextWindowTakesKeys()) << "the Send list comes back";
    captureArea(areaNumber(1), false);
    if (HasFatalFailure())
        return;
    tap(XKB_KEY_equal);
    ASSERT_TRUE(nextWindowTakesKeys()) << "the Send list comes back";

    // In the list: Shift+Tab wraps to the clipboard, the last stop; Return sends what waits
    // there.
    const xcb_window_t ownerBefore = clipboardOwner();
    tap(XKB_KEY_Tab, {XKB_KEY_Shift_L});
    tap(XKB_KEY_Return);
    ASSERT_TRUE(RealDesktop::waitUntil(
        [&] {
            const xcb_window_t owner = clipboardOwner();
            return owner != XCB_NONE && owner != ownerBefore;
        },
        10s))
        << "a picture is copied";
    EXPECT_TRUE(messageText().isEmpty()) << "nothing was pasted: " << qPrintable(messageText());

    // What could not go to the clipboard still waits: the list sends it to the agent.
    openSendList();
    if (HasFatalFailure())
        return;
    tap(XKB_KEY_Return);
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return messageText() == pictureMark(areaNumber(1)); }, 20s))
        << "arrived: " << qPrintable(messageText());

    // The session ends Quorvel the moment its paste lands, before the paste has let go of
    // Ctrl and V: the keys are released all the same.
    quorvel.reset();
    X11TestClient observer(desktop->display());
    EXPECT_TRUE(observer.keysDown().isEmpty()) << "keys left down: " << observer.keysDown().size();
}

} // namespace
} // namespace quorvel::test
