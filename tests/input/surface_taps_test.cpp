// The area selector's and the Send list's hold on the session's input, on the simulated
// desktop: which handler each event reaches and whether the application underneath sees it.

#include "input/list_tap.h"
#include "input/selection_tap.h"
#include "platform/key_codes.h"
#include "support/sim_desktop_test.h"

#include <QPushButton>
#include <QSignalSpy>

namespace quorvel::test {
namespace {

using EventKind = EventTaps::EventKind;

EventTaps::Event event(EventKind kind, QPointF at = {}, std::uint16_t keyCode = 0, quint64 flags = 0,
                       bool repeat = false)
{
    EventTaps::Event made;
    made.kind = kind;
    made.location = at;
    made.keyCode = keyCode;
    made.flags = flags;
    made.isRepeat = repeat;
    return made;
}

class SurfaceTapsTest : public SimDesktopTest {
protected:
    sim::SimInputGrab& grabs() { return desktop.grabs(); }
    qreal mainHeight() { return desktop.screens().mainScreen().frame.height(); }
};

class SelectionTapTest : public SurfaceTapsTest {
protected:
    SelectionTap tap{desktop.inputGrab(), desktop.screens()};
    QStringList calls;

    SelectionTap::Handlers recording()
    {
        const auto note = [this](const char* name) {
            return [this, name] { calls.append(QString::fromLatin1(name)); };
        };
        const auto noteAt = [this](const char* name) {
            return [this, name](QPointF at) {
                calls.append(QStringLiteral("%1 %2,%3").arg(QLatin1String(name)).arg(at.x()).arg(at.y()));
            };
        };
        return {noteAt("moved"),
                noteAt("down"),
                noteAt("dragged"),
                note("up"),
                note("cancel"),
                note("spaceDown"),
                note("spaceUp"),
                [this](bool down) { calls.append(down ? QStringLiteral("option on") : QStringLiteral("option off")); }};
    }
};

TEST_F(SelectionTapTest, eachEventReachesItsHandlerAndOnlyMovesReachTheApplication)
{
    ASSERT_TRUE(tap.start(recording()));
    EXPECT_EQ(grabs().cursor(), InputGrab::Cursor::crosshair);
    const qreal top = mainHeight();
    struct Case {
        EventTaps::Event posted;
        QStringList calls; // empty: nothing is called
        bool reachesApplication;
    };
    const Case cases[] = {
        {event(EventKind::mouseMoved, {10, 20}), {QStringLiteral("moved 10,%1").arg(top - 20)}, true},
        {event(EventKind::leftMouseDown, {30, 40}), {QStringLiteral("down 30,%1").arg(top - 40)}, false},
        {event(EventKind::leftMouseDragged, {50, 60}), {QStringLiteral("dragged 50,%1").arg(top - 60)}, false},
        // The drag ends where the button goes up, whatever motion came before.
        {event(EventKind::leftMouseUp, {70, 80}),
         {QStringLiteral("dragged 70,%1").arg(top - 80), QStringLiteral("up")},
         false},
        {event(EventKind::rightMouseDown), {QStringLiteral("cancel")}, false},
        {event(EventKind::rightMouseUp), {}, false},
        {event(EventKind::rightMouseDragged), {}, false},
        {event(EventKind::otherMouseDown), {}, false},
        {event(EventKind::scrollWheel), {}, false},
        {event(EventKind::keyDown, {}, 49), {QStringLiteral("spaceDown")}, false},
        {event(EventKind::keyDown, {}, 49, 0, true), {}, false},
        {event(EventKind::keyUp, {}, 49), {QStringLiteral("spaceUp")}, false},
        {event(EventKind::keyDown, {}, 53), {QStringLiteral("cancel")}, false},
        {event(EventKind::keyDown, {}, 0), {}, false},
        {event(EventKind::flagsChanged, {}, 61, keyFlag::option), {QStringLiteral("option on")}, false},
        {event(EventKind::flagsChanged, {}, 61, 0), {QStringLiteral("option off")}, false},
        {event(EventKind::flagsChanged, {}, 58, keyFlag::option), {QStringLiteral("option on")}, false},
        {event(EventKind::flagsChanged, {}, 56, keyFlag::shift), {}, true},
    };
    for (const Case& each : cases) {
        calls.clear();
        EXPECT_EQ(grabs().post(each.posted), each.reachesApplication)
            << int(each.posted.kind) << " " << each.posted.keyCode;
        EXPECT_EQ(calls, each.calls) << int(each.posted.kind) << " " << each.posted.keyCode;
    }
}

TEST_F(SelectionTapTest, startingAgainKeepsOneGrabAndStoppingLetsEverythingThrough)
{
    ASSERT_TRUE(tap.start(recording()));
    ASSERT_TRUE(tap.start(recording()));
    tap.stop();
    EXPECT_FALSE(grabs().isHeld());
    EXPECT_TRUE(grabs().post(event(EventKind::leftMouseDown)));
    EXPECT_TRUE(calls.isEmpty());

    // A handler may end the selection from inside the event.
    SelectionTap::Handlers handlers = recording();
    handlers.cancel = [this] { tap.stop(); };
    ASSERT_TRUE(tap.start(handlers));
    EXPECT_FALSE(grabs().post(event(EventKind::keyDown, {}, 53)));
    EXPECT_FALSE(tap.isRunning());

    grabs().setHeldElsewhere(true);
    EXPECT_FALSE(tap.start(recording())) << "a grab held by another client means no tap";
    EXPECT_FALSE(tap.isRunning());
}

class ListTapTest : public SurfaceTapsTest {
protected:
    ListTap tap{desktop.inputGrab(), desktop.screens()};
    QWidget panel;
    QPushButton* button = new QPushButton(QStringLiteral("Send"), &panel);
    struct Key {
        quint16 code;
        std::optional<QString> characters;
        bool shift;
        bool operator==(const Key&) const = default;
    };
    QList<Key> keys;

    void SetUp() override
    {
        panel.setGeometry(200, 300, 240, 120);
        button->setGeometry(20, 20, 100, 40);
        panel.show();
        ASSERT_TRUE(tap.start(&panel, [this](quint16 code, const std::optional<QString>& characters, bool shift) {
            keys.append({code, characters, shift});
        }));
    }

    // A point of the panel's button, in the events' top-left points.
    QPointF onButton(QPoint inside = {10, 10}) const { return QPointF(button->mapToGlobal(inside)); }
};

TEST_F(ListTapTest, typedKeysGoToTheListAndCombinationsToTheActiveApplication)
{
    EventTaps::Event letter = event(EventKind::keyDown, {}, 0, keyFlag::shift);
    letter.characters = QStringLiteral("A");
    EXPECT_FALSE(grabs().post(letter));
    EXPECT_FALSE(grabs().post(event(EventKind::keyUp, {}, 0, keyFlag::shift)));
    EXPECT_FALSE(grabs().post(event(EventKind::keyDown, {}, 126)));
    for (const quint64 modifier : {keyFlag::command, keyFlag::option, keyFlag::control}) {
        EXPECT_TRUE(grabs().post(event(EventKind::keyDown, {}, 48, modifier)));
        EXPECT_TRUE(grabs().post(event(EventKind::keyUp, {}, 48, modifier)));
    }
    EXPECT_EQ(keys, (QList<Key>{{0, QStringLiteral("A"), true}, {126, std::nullopt, false}}));
}

TEST_F(ListTapTest, aPressInsideThePanelStaysWithItUntilReleasedAndOneOutsideIsNotTaken)
{
    QSignalSpy clicked(button, &QPushButton::clicked);
    QSignalSpy pressed(button, &QPushButton::pressed);
    QSignalSpy released(button, &QPushButton::released);

    EXPECT_FALSE(grabs().post(event(EventKind::leftMouseDown, onButton())));
    EXPECT_FALSE(grabs().post(event(EventKind::leftMouseUp, onButton())));
    EXPECT_EQ(clicked.count(), 1) << "a click at the right place, though the panel's application is not active";

    // Dragged out of the panel, the release still reaches it.
    EXPECT_FALSE(grabs().post(event(EventKind::leftMouseDown, onButton())));
    EXPECT_FALSE(grabs().post(event(EventKind::leftMouseDragged, onButton({600, 600}))));
    EXPECT_FALSE(grabs().post(event(EventKind::leftMouseUp, onButton({600, 600}))));
    EXPECT_EQ(pressed.count(), 2);
    EXPECT_EQ(released.count(), 2);
    EXPECT_EQ(clicked.count(), 1);

    // A press outside never reaches the panel, even when released over it.
    EXPECT_TRUE(grabs().post(event(EventKind::leftMouseDown, QPointF(20, 20))));
    EXPECT_TRUE(grabs().post(event(EventKind::leftMouseUp, onButton())));
    EXPECT_EQ(pressed.count(), 2);

    tap.stop();
    EXPECT_FALSE(grabs().isHeld());
}

TEST_F(ListTapTest, aClosedPanelLetsEverythingThrough)
{
    auto* closing = new QWidget;
    closing->show();
    ASSERT_TRUE(tap.start(closing, [this](quint16 code, const std::optional<QString>&, bool) {
        keys.append({code, std::nullopt, false});
    }));
    delete closing;
    EXPECT_TRUE(grabs().post(event(EventKind::keyDown, {}, 0)));
    EXPECT_TRUE(grabs().post(event(EventKind::leftMouseDown, onButton())));
    EXPECT_TRUE(keys.isEmpty());
}

} // namespace
} // namespace quorvel::test
