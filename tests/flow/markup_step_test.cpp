#include "flow_fixture.h"

#include "capture/png_encoding.h"
#include "review/markup/markup_canvas.h"
#include "review/markup/markup_model.h"
#include "review/markup/markup_view.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace quorvel::test {
namespace {

// X key codes of a few keys: their evdev codes moved up by 8.
constexpr quint32 xKeyB = 48 + 8;
constexpr quint32 xKeyZ = 44 + 8;
constexpr quint32 xKeyReturn = 28 + 8;
constexpr quint32 xKeyEscape = 1 + 8;

Payload namedPicture(const QString& name)
{
    QImage picture(QSize(120, 80), QImage::Format_ARGB32);
    picture.fill(QColor(30, 120, 60));
    return Payload::Image{*encodePNG(picture), QSizeF(120, 80), name};
}

class MarkupStepTest : public FlowTest {
protected:
    MarkupStepTest()
    {
        source = desktop.apps().launch(QStringLiteral("com.example.Notes"), QStringLiteral("Notes"));
        desktop.apps().bringToFront(source.processIdentifier);
    }

    void open(const Payload& payload, bool withCancel = true)
    {
        std::function<void()> cancel;
        if (withCancel)
            cancel = [this] { calls << QStringLiteral("cancel"); };
        flow.showMarkup(payload, source, std::move(cancel), [this](const Payload& markedUp) {
            calls << QStringLiteral("done");
            delivered = markedUp;
        });
    }

    MarkupView* view()
    {
        FloatingPanel* panel = flow.panels().markup.panel();
        return panel ? panel->findChild<MarkupView*>() : nullptr;
    }
    MarkupModel& model() { return *panel()->findChild<MarkupModel*>(); }
    FloatingPanel* panel() { return flow.panels().markup.panel(); }

    // A key as the X server reports it: its position and what it typed. True when the
    // editor kept it: a key passed on is ignored by every widget of the panel.
    bool press(quint32 xKeyCode, int qtKey, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
               QWidget* to = nullptr)
    {
        QWidget* receiver = to ? to : view()->canvas();
        QKeyEvent event(QEvent::KeyPress, qtKey, modifiers, xKeyCode, 0, 0, text);
        QCoreApplication::sendEvent(receiver, &event);
        return event.isAccepted();
    }

    void drawArrow()
    {
        model().mouseDown({0.1, 0.1});
        model().mouseUp({0.6, 0.6});
    }

    RunningApplication source;
    QStringList calls;
    std::optional<Payload> delivered;
};

TEST_F(MarkupStepTest, whatIsNoPictureGoesOnUnchanged)
{
    const QList<Payload> others{Payload::Text{QStringLiteral("words")},
                                Payload::Video{QUrl::fromLocalFile(QStringLiteral("/tmp/a.mov")), true},
                                Payload::Image{QByteArray("no picture"), QSizeF(10, 10), QStringLiteral("x")}};
    for (const Payload& payload : others) {
        calls.clear();
        open(payload);
        EXPECT_EQ(calls, QStringList{QStringLiteral("done")});
        ASSERT_TRUE(delivered);
        EXPECT_EQ(delivered->kindName(), payload.kindName());
        if (const auto* image = std::get_if<Payload::Image>(&payload.value())) {
            EXPECT_EQ(std::get<Payload::Image>(delivered->value()).png, image->png);
        }
        EXPECT_FALSE(flow.panels().markup.isShown());
    }
}

TEST_F(MarkupStepTest, pasteHandsOnTheMarkedUpPictureUnderItsName)
{
    open(namedPicture(QStringLiteral("Quorvel Notes 2026-12-16 10.00.00")));
    ASSERT_TRUE(view());
    EXPECT_TRUE(panel()->isVisible());
    drawArrow();
    EXPECT_TRUE(press(xKeyReturn, Qt::Key_Return, QStringLiteral("\r")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("done")});
    EXPECT_FALSE(flow.panels().markup.isShown()) << "closed before the caller goes on";
    ASSERT_TRUE(delivered);
    const auto& image = std::get<Payload::Image>(delivered->value());
    EXPECT_EQ(image.name, QStringLiteral("Quorvel Notes 2026-12-16 10.00.00"));
    EXPECT_EQ(image.pixelSize, QSizeF(120, 80));
    EXPECT_NE(image.png, std::get<Payload::Image>(namedPicture({}).value()).png) << "the arrow is in the picture";
}

TEST_F(MarkupStepTest, escapeEndsTheLabelFirstThenCancelsAndGivesTheKeyboardBack)
{
    open(namedPicture(QStringLiteral("shot")));
    const RunningApplication other =
        desktop.apps().launch(QStringLiteral("com.example.Other"), QStringLiteral("Other"));
    desktop.apps().bringToFront(other.processIdentifier);
    model().chooseTool(Mark::Kind::text);
    model().mouseDown({0.4, 0.4});
    ASSERT_TRUE(model().editing());
    QLineEdit* field = view()->labelField();
    EXPECT_TRUE(press(xKeyEscape, Qt::Key_Escape, QStringLiteral("\x1b"), Qt::NoModifier, field));
    EXPECT_FALSE(model().editing());
    EXPECT_TRUE(flow.panels().markup.isShown());
    EXPECT_TRUE(calls.isEmpty());

    EXPECT_TRUE(press(xKeyEscape, Qt::Key_Escape, QStringLiteral("\x1b")));
    EXPECT_EQ(calls, QStringList{QStringLiteral("cancel")});
    EXPECT_FALSE(flow.panels().markup.isShown());
    settle();
    const auto front = desktop.workspace().frontmostApplication();
    ASSERT_TRUE(front);
    EXPECT_EQ(front->processIdentifier, source.processIdentifier);
}

TEST_F(MarkupStepTest, cancelWithoutACallerHandlerOnlyCloses)
{
    open(namedPicture(QStringLiteral("shot")), false);
    desktop.apps().terminate(source.processIdentifier);
    const auto frontBefore = desktop.workspace().frontmostApplication();
    press(xKeyEscape, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_FALSE(flow.panels().markup.isShown());
    settle();
    EXPECT_EQ(desktop.workspace().frontmostApplication(), frontBefore) << "a source that quit is not woken";
}

// Tool keys by what they type on a Latin layout and by position on any other.
TEST_F(MarkupStepTest, toolKeysWorkOnEveryLayoutAndCtrlZStaysInTheEditor)
{
    struct Case {
        const char* name;
        const char16_t* layoutText; // what the layout types on the keys B and Z
        quint32 key;
        int qtKey;
        QString text;
        Qt::KeyboardModifiers modifiers;
        bool swallowed;
        Mark::Kind tool;
        qsizetype marksLeft; // of the one arrow drawn first
    };
    const QList<Case> cases{
        {"US b", u"b", xKeyB, Qt::Key_B, QStringLiteral("b"), Qt::NoModifier, true, Mark::Kind::box, 1},
        {"Cyrillic и at B", u"и", xKeyB, 0x418, QStringLiteral("и"), Qt::NoModifier, true, Mark::Kind::box, 1},
        {"Shift+B", u"b", xKeyB, Qt::Key_B, QStringLiteral("B"), Qt::ShiftModifier, false, Mark::Kind::arrow, 1},
        {"Alt+B", u"b", xKeyB, Qt::Key_B, QStringLiteral("b"), Qt::AltModifier, false, Mark::Kind::arrow, 1},
        {"Ctrl+B", u"b", xKeyB, Qt::Key_B, QStringLiteral("\x02"), Qt::ControlModifier, false, Mark::Kind::arrow, 1},
        {"US Ctrl+Z", u"z", xKeyZ, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier, true, Mark::Kind::arrow, 0},
        {"Cyrillic Ctrl+я", u"я", xKeyZ, 0x42f, QStringLiteral("\x1a"), Qt::ControlModifier, true, Mark::Kind::arrow,
         0},
        {"Ctrl+Shift+Z: Shift does not count", u"z", xKeyZ, Qt::Key_Z, QStringLiteral("\x1a"),
         Qt::ControlModifier | Qt::ShiftModifier, true, Mark::Kind::arrow, 0},
        {"Ctrl+Alt+Z", u"z", xKeyZ, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier | Qt::AltModifier, false,
         Mark::Kind::arrow, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        desktop.keyboard().setText(11, QString::fromUtf16(c.layoutText));
        desktop.keyboard().setText(6, QString::fromUtf16(c.layoutText));
        open(namedPicture(QStringLiteral("shot")));
        drawArrow();
        EXPECT_EQ(press(c.key, c.qtKey, c.text, c.modifiers), c.swallowed);
        EXPECT_EQ(model().tool(), c.tool);
        EXPECT_EQ(model().marks().size(), c.marksLeft);
        flow.closeMarkup();
    }

    // Ctrl+Z with nothing to undo changes nothing and still goes nowhere else.
    open(namedPicture(QStringLiteral("shot")));
    EXPECT_TRUE(press(xKeyZ, Qt::Key_Z, QStringLiteral("\x1a"), Qt::ControlModifier));
    EXPECT_TRUE(model().marks().isEmpty());
}

TEST_F(MarkupStepTest, whileALabelIsTypedLettersAndReturnGoToIt)
{
    open(namedPicture(QStringLiteral("shot")));
    model().chooseTool(Mark::Kind::text);
    model().mouseDown({0.2, 0.2});
    QLineEdit* field = view()->labelField();
    press(xKeyB, Qt::Key_B, QStringLiteral("b"), Qt::NoModifier, field);
    EXPECT_EQ(model().tool(), Mark::Kind::text);
    EXPECT_EQ(model().marks().first().text, QStringLiteral("b"));
    press(xKeyReturn, Qt::Key_Return, QStringLiteral("\r"), Qt::NoModifier, field);
    EXPECT_FALSE(model().editing()) << "Return finished the label";
    EXPECT_TRUE(flow.panels().markup.isShown()) << "and did not paste";
    EXPECT_TRUE(calls.isEmpty());
}

// One rule: a new capture leaves an open editor alone, and the next editor replaces it.
TEST_F(MarkupStepTest, aNewEditorReplacesTheOpenOneWithoutItsHandlersAndANewCaptureLeavesIt)
{
    open(namedPicture(QStringLiteral("first")));
    flow.closeTransientPanels(); // what every capture starter does first
    ASSERT_TRUE(flow.panels().markup.isShown()) << "a new capture leaves the editor";
    MarkupView* first = view();
    QPointer<MarkupView> firstView(first);

    open(namedPicture(QStringLiteral("second")));
    EXPECT_NE(view(), first);
    EXPECT_TRUE(calls.isEmpty()) << "the first editor closed without a word to its caller";
    // A late Paste of the first editor (a click still in the queue) does nothing.
    if (firstView)
        firstView->paste();
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(flow.panels().markup.isShown());

    view()->paste();
    ASSERT_EQ(calls, QStringList{QStringLiteral("done")});
    EXPECT_EQ(std::get<Payload::Image>(delivered->value()).name, QStringLiteral("second"));
}

TEST_F(MarkupStepTest, droppingTheSendsOwnStepClearsWhatWaited)
{
    SendRouting& routing = flow.routing();
    routing.questionNext = QStringLiteral("why?");
    routing.voiceNext = true;
    routing.stackNext = true;
    routing.sendOverride = true;
    routing.pendingFollowUps = {Payload::Text{QStringLiteral("later")}};
    flow.dropMarkupStep(namedPicture(QStringLiteral("shot")));
    EXPECT_FALSE(routing.questionNext);
    EXPECT_FALSE(routing.voiceNext);
    EXPECT_FALSE(routing.stackNext);
    EXPECT_FALSE(routing.sendOverride);
    EXPECT_TRUE(routing.pendingFollowUps.isEmpty());
}

// The send's own markup step, reached through the routing: Paste goes on with the send,
// Cancel drops the capture and what waited for it.
TEST_F(MarkupStepTest, theSendsOwnStepGoesOnOrDrops)
{
    QList<Payload> stacked;
    flow.routeSteps().pushOnStack = [&stacked](const Payload& payload) { stacked.append(payload); };
    flow.routing().markupNext = true;
    flow.routing().stackNext = true;
    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("later")}};
    flow.deliver(namedPicture(QStringLiteral("shot")), source);
    ASSERT_TRUE(flow.panels().markup.isShown());
    press(xKeyEscape, Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_TRUE(stacked.isEmpty());
    EXPECT_FALSE(flow.routing().stackNext);
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());

    flow.routing().markupNext = true;
    flow.routing().stackNext = true;
    flow.deliver(namedPicture(QStringLiteral("shot")), source);
    ASSERT_TRUE(flow.panels().markup.isShown());
    drawArrow();
    view()->paste();
    EXPECT_FALSE(flow.panels().markup.isShown());
    ASSERT_EQ(stacked.size(), 1) << "the send went on to its next step";
    EXPECT_EQ(std::get<Payload::Image>(stacked.first().value()).name, QStringLiteral("shot"));
}

} // namespace
} // namespace quorvel::test
