// The held dictation key and the side mouse button on a real X server, with the person's
// keys and buttons made up through XTest as a mouse and keyboard would send them.

#include "input/hold_to_dictate.h"
#include "input/mouse_trigger.h"
#include "model/settings/preferences.h"
#include "platform/linux/x11/x11_event_taps.h"
#include "platform/sim/sim_desktop.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <cstdlib>
#include <memory>

namespace quorvel::test {
namespace {

constexpr std::uint32_t controlRightSym = 0xffe4;
constexpr std::uint32_t controlLeftSym = 0xffe3;
constexpr std::uint32_t shiftKeysym = 0xffe1;

class X11TriggersTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        display = RealDesktop::shared()->display();
        person = std::make_unique<X11TestClient>(display);
        ASSERT_TRUE(person->isConnected());
        taps = std::make_unique<X11EventTaps>(display);
        sim.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        sim.displays().setScreens({{QStringLiteral("Xvfb"),
                                    {0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight},
                                    {0, 0, RealDesktop::screenWidth, RealDesktop::screenHeight},
                                    1}});
    }

    // Lets what the person did reach the taps, and what the taps let through reach the
    // windows. A grabbed press freezes the pointer until it is decided, so the events
    // after it come only in a second round.
    void arrive()
    {
        for (int round = 0; round < 2; ++round) {
            person->sync();
            taps->deliverPendingEvents();
        }
        QCoreApplication::processEvents();
        person->sync();
    }

    std::uint8_t key(std::uint32_t keysym)
    {
        const std::uint8_t code = person->keycodeOf(keysym);
        EXPECT_NE(code, 0) << "no key for keysym " << keysym;
        return code;
    }

    QByteArray display;
    std::unique_ptr<X11TestClient> person;
    std::unique_ptr<X11EventTaps> taps;
    sim::SimDesktop sim;
};

TEST_F(X11TriggersTest, holdingRightCtrlDictatesUntilLetGoAndOtherKeysCancel)
{
    Preferences preferences(sim.defaults(), sim.appearance());
    HoldToDictate holdToDictate(*taps, sim.accessibility(), preferences, sim.scheduler());
    QStringList asked;
    holdToDictate.hooks = {[&] { asked.append(QStringLiteral("start hold")); },
                           [&] { asked.append(QStringLiteral("toggle")); },
                           [&] { asked.append(QStringLiteral("stop hold")); }};
    holdToDictate.refresh(); // the default key: right Command, which is right Ctrl here
    ASSERT_TRUE(holdToDictate.isRunning());
    const auto wait = [&](int milliseconds) { sim.time().advance(std::chrono::milliseconds(milliseconds)); };

    person->pressKey(key(controlRightSym));
    arrive();
    wait(200);
    EXPECT_TRUE(asked.isEmpty());
    wait(150);
    EXPECT_EQ(asked, QStringList{QStringLiteral("start hold")});
    person->releaseKey(key(controlRightSym));
    arrive();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("start hold"), QStringLiteral("stop hold")}));

    // Left Ctrl pressed while dictating: letting go of the right one still ends it.
    asked.clear();
    person->pressKey(key(controlRightSym));
    arrive();
    wait(350);
    person->pressKey(key(controlLeftSym));
    arrive();
    person->releaseKey(key(controlRightSym));
    arrive();
    person->releaseKey(key(controlLeftSym));
    arrive();
    EXPECT_EQ(asked, (QStringList{QStringLiteral("start hold"), QStringLiteral("stop hold")}));

    // Not with Shift down, not the left Ctrl, and not when a key is typed while waiting.
    asked.clear();
    person->pressKey(key(shiftKeysym));
    person->pressKey(key(controlRightSym));
    arrive();
    wait(1000);
    person->releaseKey(key(controlRightSym));
    person->releaseKey(key(shiftKeysym));
    person->pressKey(key(controlLeftSym));
    arrive();
    wait(1000);
    person->releaseKey(key(controlLeftSym));
    person->pressKey(key(controlRightSym));
    arrive();
    person->tapChord({}, key('a'));
    arrive();
    wait(1000);
    person->releaseKey(key(controlRightSym));
    arrive();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u',').toStdString();

    // A modifier held since before the trigger started still counts.
    holdToDictate.stop();
    person->pressKey(key(shiftKeysym));
    arrive();
    holdToDictate.start();
    person->pressKey(key(controlRightSym));
    arrive();
    wait(1000);
    person->releaseKey(key(controlRightSym));
    person->releaseKey(key(shiftKeysym));
    arrive();
    EXPECT_TRUE(asked.isEmpty()) << asked.join(u',').toStdString();
}

// A window of another application under the pointer, which notes the buttons it gets.
class ButtonWitness {
public:
    ButtonWitness(X11TestClient& person, QRect geometry)
        : person(person)
        , window(person.create(geometry, true))
    {
        const std::uint32_t mask[] = {XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE};
        xcb_change_window_attributes(person.connection, window, XCB_CW_EVENT_MASK, mask);
        person.map(window);
        person.raise(window);
        person.sync();
    }
    ~ButtonWitness() { xcb_destroy_window(person.connection, window); }

    // The buttons pressed on the window since the last call.
    QList<int> presses()
    {
        QList<int> buttons;
        while (xcb_generic_event_t* event = xcb_poll_for_event(person.connection)) {
            const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_BUTTON_PRESS && press->event == window)
                buttons.append(press->detail);
            std::free(event);
        }
        return buttons;
    }

private:
    X11TestClient& person;
    const xcb_window_t window;
};

TEST_F(X11TriggersTest, theSideButtonIsTakenFromTheWindowUnderItAndOthersAreNot)
{
    MouseTrigger trigger(*taps, sim.accessibility(), sim.screens());
    QStringList calls;
    const auto at = [](QPointF point) { return QStringLiteral("%1,%2").arg(point.x()).arg(point.y()); };
    trigger.hooks = {
        [&](AppAction action) {
            calls.append(action == AppAction::palette ? QStringLiteral("run palette")
                                                      : QStringLiteral("run screenshot"));
        },
        [] { return true; },
        [&](QPointF point) { calls.append(QStringLiteral("begin ") + at(point)); },
        [&](QPointF point) { calls.append(QStringLiteral("continue ") + at(point)); },
        [&] { calls.append(QStringLiteral("end")); },
    };
    ButtonWitness witness(*person, {200, 200, 400, 300});
    person->movePointer({300, 300});
    arrive();
    witness.presses();

    // Button 4 is the forward side button, X's button 9; the back button (8) is not chosen.
    trigger.useButton(4);
    ASSERT_TRUE(trigger.isRunning());
    person->pressButton(9);
    person->releaseButton(9);
    arrive();
    EXPECT_EQ(calls, QStringList{QStringLiteral("run palette")});
    person->pressButton(8);
    person->releaseButton(8);
    person->pressButton(1);
    person->releaseButton(1);
    arrive();
    EXPECT_EQ(witness.presses(), (QList<int>{8, 1})) << "the side click never reaches the window";
    EXPECT_EQ(calls.size(), 1);

    // A drag selects an area from where the button went down; y counts from the bottom.
    calls.clear();
    person->pressButton(9);
    arrive();
    person->movePointer({303, 302}); // not yet a drag
    person->movePointer({340, 330});
    arrive();
    person->releaseButton(9);
    arrive();
    EXPECT_EQ(calls,
              (QStringList{QStringLiteral("run screenshot"), QStringLiteral("begin 300,1140"),
                           QStringLiteral("continue 340,1110"), QStringLiteral("end")}));
    EXPECT_TRUE(witness.presses().isEmpty());

    // Off: the button is the window's again.
    trigger.useButton(0);
    arrive();
    person->pressButton(9);
    person->releaseButton(9);
    arrive();
    EXPECT_EQ(witness.presses(), QList<int>{9});
}

} // namespace
} // namespace quorvel::test
