// Shortcuts and the surfaces' grabs on a real X server, with input made up through XTest
// as a person's would arrive, and a second client holding what it holds.

#include "input/hotkey_center.h"
#include "input/list_tap.h"
#include "input/selection_tap.h"
#include "model/settings/preferences.h"
#include "platform/linux/x11/x11_hot_keys.h"
#include "platform/linux/x11/x11_input_grab.h"
#include "platform/sim/sim_desktop.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <QSignalSpy>

#include <cstdlib>
#include <memory>

namespace quorvel::test {
namespace {

// X keysyms of the keys the tests press.
constexpr std::uint32_t controlSym = 0xffe3;
constexpr std::uint32_t shiftSym = 0xffe1;
constexpr std::uint32_t altLeftSym = 0xffe9;
constexpr std::uint32_t altRightSym = 0xffea;
constexpr std::uint32_t superLeftSym = 0xffeb;
constexpr std::uint32_t capsLockSym = 0xffe5;
constexpr std::uint32_t numLockSym = 0xff7f;
constexpr std::uint32_t escapeSym = 0xff1b;
constexpr std::uint32_t spaceSym = 0x20;

class X11InputTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        display = RealDesktop::shared()->display();
        person = std::make_unique<X11TestClient>(display);
        ASSERT_TRUE(person->isConnected());
    }

    std::uint8_t key(std::uint32_t keysym)
    {
        const std::uint8_t code = person->keycodeOf(keysym);
        EXPECT_NE(code, 0) << "no key for keysym " << keysym;
        return code;
    }

    QByteArray display;
    std::unique_ptr<X11TestClient> person;
};

class X11HotkeysTest : public X11InputTest {
protected:
    void SetUp() override
    {
        X11InputTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        hotKeys = std::make_unique<X11HotKeys>(display);
        center = std::make_unique<HotkeyCenter>(HotkeyCenter::Services{
            *hotKeys, preferences, sim.defaults(), sim.systemShortcuts(), sim.workspace(), sim.scheduler()});
        center->onAction = [this](AppAction action) { ran.append(action); };
        center->installHandler();
        center->registerAll();
    }

    void TearDown() override
    {
        center.reset();
        hotKeys.reset();
    }

    // Presses Ctrl+Shift and the key, then lets every resulting press arrive.
    void chord(std::uint32_t keysym)
    {
        person->tapChord({key(controlSym), key(shiftSym)}, key(keysym));
        arrive();
    }
    void arrive()
    {
        person->sync();
        hotKeys->deliverPendingEvents();
        QCoreApplication::processEvents();
    }

    sim::SimDesktop sim;
    Preferences preferences{sim.defaults(), sim.appearance()};
    std::unique_ptr<X11HotKeys> hotKeys;
    std::unique_ptr<HotkeyCenter> center;
    QList<AppAction> ran;
};

TEST_F(X11HotkeysTest, aShortcutRunsItsActionOncePerPressWhateverLockIsOn)
{
    ASSERT_TRUE(center->failed().isEmpty());
    chord('2');
    EXPECT_EQ(ran, QList<AppAction>{AppAction::screenshot});

    // Held past the server's repeat delay, the key repeats; the action runs once.
    person->pressKey(key(controlSym));
    person->pressKey(key(shiftSym));
    person->pressKey(key('2'));
    person->sync();
    RealDesktop::waitUntil([] { return false; }, std::chrono::milliseconds(1000));
    person->releaseKey(key('2'));
    person->releaseKey(key(shiftSym));
    person->releaseKey(key(controlSym));
    arrive();
    EXPECT_EQ(ran.size(), 2);

    for (const std::uint32_t lock : {capsLockSym, numLockSym}) {
        person->tapChord({}, key(lock)); // on
        chord('2');
        person->tapChord({}, key(lock)); // off again
        arrive();
    }
    EXPECT_EQ(ran.size(), 4) << "with Caps Lock and with Num Lock";

    // With one modifier more it is another combination: Alt makes the markup screenshot's,
    // Super no shortcut's.
    person->tapChord({key(controlSym), key(shiftSym), key(altLeftSym)}, key('2'));
    person->tapChord({key(controlSym), key(shiftSym), key(superLeftSym)}, key('2'));
    chord('1');
    EXPECT_EQ(ran.mid(4), (QList<AppAction>{AppAction::screenshotMarkup, AppAction::palette}));
}

TEST_F(X11HotkeysTest, aCombinationAnotherClientHoldsIsTakenAndTheOldShortcutKeepsWorking)
{
    // Ctrl+Shift+5, held by another application.
    const std::uint8_t five = key('5');
    xcb_grab_key(person->connection, 1, person->root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT, five,
                 XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    person->sync();

    const Shortcut ctrlShift5{23, 0x300};
    EXPECT_EQ(center->setShortcut(ctrlShift5, AppAction::screenshot),
              ShortcutProblem::of(ShortcutProblem::Kind::takenByAnotherApp));
    EXPECT_EQ(center->shortcuts().value(AppAction::screenshot), (Shortcut{19, 0x300}));
    chord('2');
    EXPECT_EQ(ran, QList<AppAction>{AppAction::screenshot}) << "the old shortcut is registered again";
    chord('5');
    EXPECT_EQ(ran.size(), 1) << "the other application's press is not ours";

    // At the next registration the taken one is listed.
    sim.defaults().set(QStringLiteral("shortcut.record"), QByteArray(R"({"keyCode":23,"modifiers":768})"));
    center = std::make_unique<HotkeyCenter>(HotkeyCenter::Services{
        *hotKeys, preferences, sim.defaults(), sim.systemShortcuts(), sim.workspace(), sim.scheduler()});
    center->registerAll();
    EXPECT_EQ(center->failed().keys(), QList<AppAction>{AppAction::record});

    // Once the other application lets go, the combination is ours to take.
    xcb_ungrab_key(person->connection, five, person->root, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_SHIFT);
    person->sync();
    center->registerAll();
    EXPECT_TRUE(center->failed().isEmpty());
}

class X11GrabTest : public X11InputTest {
protected:
    void SetUp() override
    {
        X11InputTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        screens.setScreens({{QStringLiteral("Xvfb"),
                             {0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight},
                             {0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight},
                             1}});
        grab = std::make_unique<X11InputGrab>(display);
    }

    void arrive()
    {
        person->sync();
        grab->deliverPendingEvents();
    }

    sim::SimScreens screens;
    std::unique_ptr<X11InputGrab> grab;
};

TEST_F(X11GrabTest, theSelectorSeesThePointerAndKeysWhileItRuns)
{
    SelectionTap tap(*grab, screens);
    QStringList calls;
    const auto note = [&](const char* name) { return [&calls, name] { calls.append(QString::fromLatin1(name)); }; };
    const auto noteAt = [&](const char* name) {
        return [&calls, name](QPointF at) {
            calls.append(QStringLiteral("%1 %2,%3").arg(QLatin1String(name)).arg(at.x()).arg(at.y()));
        };
    };
    ASSERT_TRUE(tap.start({noteAt("moved"), noteAt("down"), noteAt("dragged"), note("up"), note("cancel"),
                           note("spaceDown"), note("spaceUp"), [&](bool down) {
                               calls.append(down ? QStringLiteral("option on") : QStringLiteral("option off"));
                           }}));

    person->movePointer({100, 140});
    person->drag({100, 140}, {300, 240}, 1);
    arrive();
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("moved 100,1300"), QStringLiteral("moved 100,1300"),
                           QStringLiteral("down 100,1300"), QStringLiteral("dragged 300,1200"),
                           QStringLiteral("dragged 300,1200"), QStringLiteral("up")}));

    calls.clear();
    person->pressKey(key(spaceSym));
    person->pressKey(key(spaceSym));
    person->releaseKey(key(spaceSym));
    person->tapChord({}, key(altRightSym));
    person->tapChord({}, key(escapeSym));
    arrive();
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("spaceDown"), QStringLiteral("spaceUp"), QStringLiteral("option on"),
                           QStringLiteral("option off"), QStringLiteral("cancel")}));

    tap.stop();
    calls.clear();
    person->tapChord({}, key(escapeSym));
    arrive();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(X11GrabTest, theListTakesTypedKeysAndClicksInItsPanel)
{
    ListTap tap(*grab, screens);
    QWidget panel;
    panel.setGeometry(400, 300, 240, 120);
    auto* button = new QPushButton(QStringLiteral("Send"), &panel);
    button->setGeometry(20, 20, 100, 40);
    panel.show();
    QList<std::pair<quint16, QString>> typed;
    ASSERT_TRUE(tap.start(&panel, [&](quint16 code, const std::optional<QString>& characters, bool shift) {
        typed.append({code, characters.value_or(QStringLiteral("?")) + (shift ? QStringLiteral(" shift") : QString())});
    }));

    person->tapChord({key(shiftSym)}, key('a'));
    person->tapChord({}, key('a'));
    arrive();
    EXPECT_EQ(typed, (QList<std::pair<quint16, QString>>{{0, QStringLiteral("A shift")}, {0, QStringLiteral("a")}}));

    QSignalSpy clicked(button, &QPushButton::clicked);
    person->click(button->mapToGlobal(QPoint(10, 10)));
    arrive();
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(X11GrabTest, aGrabHeldByAnotherClientMeansNoTapAndLeavesNothingHeld)
{
    xcb_connection_t* other = person->connection;
    const auto grabPointer = [&] {
        std::unique_ptr<xcb_grab_pointer_reply_t, decltype(&std::free)> reply(
            xcb_grab_pointer_reply(other,
                                   xcb_grab_pointer(other, 0, person->root, XCB_EVENT_MASK_BUTTON_PRESS,
                                                    XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE,
                                                    XCB_CURRENT_TIME),
                                   nullptr),
            &std::free);
        return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    };
    const auto grabKeyboard = [&] {
        std::unique_ptr<xcb_grab_keyboard_reply_t, decltype(&std::free)> reply(
            xcb_grab_keyboard_reply(
                other,
                xcb_grab_keyboard(other, 0, person->root, XCB_CURRENT_TIME, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC),
                nullptr),
            &std::free);
        return reply && reply->status == XCB_GRAB_STATUS_SUCCESS;
    };
    const auto releaseBoth = [&] {
        xcb_ungrab_pointer(other, XCB_CURRENT_TIME);
        xcb_ungrab_keyboard(other, XCB_CURRENT_TIME);
        person->sync();
    };

    SelectionTap tap(*grab, screens);
    for (const bool pointerHeld : {true, false}) {
        ASSERT_TRUE(pointerHeld ? grabPointer() : grabKeyboard());
        EXPECT_FALSE(tap.start({})) << (pointerHeld ? "pointer" : "keyboard") << " held elsewhere";
        grab->deliverPendingEvents(); // a round trip: the server has done what we asked
        releaseBoth();
        // What the refused grab took on its way is given back.
        EXPECT_TRUE(grabPointer());
        EXPECT_TRUE(grabKeyboard());
        releaseBoth();
    }
    EXPECT_TRUE(tap.start({}));
    EXPECT_FALSE(grabPointer()) << "the tap holds the pointer";
    tap.stop();
    grab->deliverPendingEvents();
    EXPECT_TRUE(grabPointer());
    releaseBoth();
}

} // namespace
} // namespace quorvel::test
