// The session's input taps on a real X server, with a person's clicks made up through XTest.

#include "platform/linux/x11/x11_event_taps.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <memory>

namespace quorvel::test {
namespace {

using EventKind = EventTaps::EventKind;
using Verdict = EventTaps::Verdict;
using namespace std::chrono_literals;

class X11EventTapsTest : public testing::Test {
protected:
    void SetUp() override
    {
        QUORVEL_REQUIRE_REAL_DESKTOP();
        person = std::make_unique<X11TestClient>(RealDesktop::shared()->display());
        ASSERT_TRUE(person->isConnected());
        taps = std::make_unique<X11EventTaps>(RealDesktop::shared()->display());
    }

    EventTaps::TapId tap(const EventTaps::Options& options, Verdict verdict, QStringList& seen, const char* name)
    {
        const auto id = taps->createTap(options, [&seen, name, verdict](const EventTaps::Event& event) {
            seen << QStringLiteral("%1 %2").arg(QLatin1String(name)).arg(event.buttonNumber);
            return verdict;
        });
        EXPECT_TRUE(id);
        taps->setEnabled(id.value_or(0), true);
        return id.value_or(0);
    }

    void click(std::uint8_t xButton)
    {
        person->pressButton(xButton);
        person->releaseButton(xButton);
        for (int round = 0; round < 2; ++round) { // a grabbed press holds back what follows
            person->sync();
            taps->deliverPendingEvents();
        }
    }

    std::unique_ptr<X11TestClient> person;
    std::unique_ptr<X11EventTaps> taps;
};

TEST_F(X11EventTapsTest, refusesTapsTheServerCannotKeep)
{
    const auto pass = [](const EventTaps::Event&) { return Verdict::pass; };
    using Placement = EventTaps::Placement;
    struct Case {
        EventTaps::Options options;
        bool made;
    };
    const Case cases[] = {
        {{{EventKind::keyDown, EventKind::flagsChanged, EventKind::leftMouseDown}, Placement::tail, true, {}}, true},
        {{{EventKind::otherMouseDown, EventKind::otherMouseDragged, EventKind::otherMouseUp},
          Placement::head,
          false,
          {3}},
         true},
        {{{EventKind::otherMouseDragged}, Placement::tail, true, {}}, false}, // moves are not listened to
        {{{EventKind::otherMouseDown}, Placement::head, false, {}}, false}, // a grab needs its buttons
        {{{EventKind::keyDown}, Placement::head, false, {3}}, false}, // keys are not taken
        {{{EventKind::otherMouseDown}, Placement::head, false, {-1}}, false},
    };
    for (const Case& each : cases)
        EXPECT_EQ(taps->createTap(each.options, pass).has_value(), each.made) << "row " << (&each - cases);

    X11EventTaps withoutServer{QByteArray()};
    EXPECT_FALSE(withoutServer.createTap(cases[0].options, pass));
}

TEST_F(X11EventTapsTest, aSwallowedPressIsHiddenFromLaterTapsAndAButtonHeldElsewhereIsNotTaken)
{
    QStringList seen;
    const EventTaps::Options buttons{{EventKind::otherMouseDown}, EventTaps::Placement::tail, true, {}};
    tap(buttons, Verdict::pass, seen, "listener");
    tap({{EventKind::otherMouseDown, EventKind::otherMouseUp}, EventTaps::Placement::head, false, {3}},
        Verdict::swallow, seen, "grab");

    click(8); // the back button, number 3
    click(9); // the forward button, number 4
    EXPECT_EQ(seen, (QStringList{QStringLiteral("grab 3"), QStringLiteral("grab 3"), QStringLiteral("listener 4")}));

    // Another application grabbed the forward button first: it keeps getting it.
    xcb_grab_button(person->connection, 0, person->root, XCB_EVENT_MASK_BUTTON_PRESS, XCB_GRAB_MODE_ASYNC,
                    XCB_GRAB_MODE_ASYNC, XCB_NONE, XCB_NONE, 9, XCB_MOD_MASK_ANY);
    person->sync();
    seen.clear();
    tap({{EventKind::otherMouseDown}, EventTaps::Placement::head, false, {4}}, Verdict::swallow, seen, "late grab");
    click(9);
    EXPECT_EQ(seen, QStringList{QStringLiteral("listener 4")});
    bool otherGotIt = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(person->connection)) {
        otherGotIt |= (event->response_type & 0x7f) == XCB_BUTTON_PRESS;
        std::free(event);
    }
    EXPECT_TRUE(otherGotIt);
    xcb_ungrab_button(person->connection, 9, person->root, XCB_MOD_MASK_ANY);
    person->sync();
}

// A reply read on the connection takes the events before it off the socket; a grabbed press
// among them must still be answered, or the pointer stays frozen and nothing wakes the reader.
TEST_F(X11EventTapsTest, aPressTakenOffTheSocketByAReplyIsHandledBeforeTheLoopSleeps)
{
    QStringList seen;
    tap({{EventKind::otherMouseDown, EventKind::otherMouseUp}, EventTaps::Placement::head, false, {3}},
        Verdict::swallow, seen, "grab");
    person->pressButton(8);
    person->sync();
    // Watching keys starts by asking the server which keys are down.
    QStringList keys;
    tap({{EventKind::keyDown}, EventTaps::Placement::tail, true, {}}, Verdict::pass, keys, "keys");

    QEventLoop loop;
    QTimer::singleShot(300ms, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_EQ(seen, QStringList{QStringLiteral("grab 3")});

    person->releaseButton(8);
    person->sync();
    taps->deliverPendingEvents();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("grab 3"), QStringLiteral("grab 3")}));
}

} // namespace
} // namespace quorvel::test
