#include "delivery/box_focusing.h"
#include "delivery/finder_tree.h"
#include "platform/key_codes.h"

namespace quorvel::test {
namespace {

using InputFinder::FindOutcome;
using InputFinder::Result;
using Posted = sim::SimEventPoster::Posted;

class BoxFocusingTest : public FinderTreeTest {
protected:
    InputFinder::RememberedBoxes remembered;
    std::optional<FindOutcome> outcome;
    QList<QRectF> reportedFrames;
    const QPointF pointerAtStart{1500, 30};

    void SetUp() override
    {
        FinderTreeTest::SetUp();
        desktop.apps().bringToFront(chat.processIdentifier);
        desktop.syntheticInput().movePointer(pointerAtStart);
    }

    void startFind()
    {
        outcome.reset();
        const InputFinder::FinderServices services{desktop.accessibility(),
                                                   desktop.eventPoster(),
                                                   desktop.apps(),
                                                   desktop.scheduler(),
                                                   remembered,
                                                   [](std::function<void()> work) { work(); }};
        InputFinder::find(
            services, chat, [this](QRectF frame) { reportedFrames.append(frame); },
            [this](FindOutcome found) {
                EXPECT_FALSE(outcome) << "the completion runs once";
                outcome = found;
            });
    }

    FindOutcome findAndWait()
    {
        startFind();
        advance(5s);
        EXPECT_TRUE(outcome);
        return outcome.value_or(FindOutcome{});
    }

    QList<Posted> clicksAndKeys() { return desktop.syntheticInput().posted(); }

    // Another application's window over part of the box.
    void coverWith(const QRectF& frame, qint32 processIdentifier)
    {
        tree().addWindow(processIdentifier, QStringLiteral("Cover"), frame);
    }
};

TEST_F(BoxFocusingTest, followsTheStrategyAndNamesHowTheFocusGotThere)
{
    const AXElement reply =
        addInput(transcript, QStringLiteral("AXTextField"), QRectF(0, 300, 400, 30), QStringLiteral("Reply in thread"));
    const AXElement notes =
        addInput(transcript, QStringLiteral("AXTextField"), QRectF(0, 200, 400, 30), QStringLiteral("Notes"));
    tree().script(box, QStringLiteral("AXTitle"),
                  QStringLiteral("Message ChatGPT")); // the lowest named input
    const struct {
        const char* name;
        std::optional<AXElement> userIn;
        FindOutcome expected;
        AXElement focusAfter;
    } cases[] = {
        {"the cursor already in the box", box, {Result::messageBox, QStringLiteral("focused")}, box},
        {"the same again comes from the remembered box", box, {Result::messageBox, QStringLiteral("remembered")}, box},
        {"a field named like a message box keeps the focus",
         reply,
         {Result::messageBox, QStringLiteral("focused")},
         reply},
        {"a search field is no place to paste", search, {Result::messageBox, QStringLiteral("remembered")}, box},
        {"an unnamed field is left for the box", notes, {Result::messageBox, QStringLiteral("remembered")}, box},
    };
    for (const auto& example : cases) {
        if (example.userIn)
            focusField(*example.userIn);
        EXPECT_EQ(findAndWait(), example.expected) << example.name;
        EXPECT_EQ(focused(), std::optional<AXValue>(example.focusAfter)) << example.name;
    }
    EXPECT_TRUE(clicksAndKeys().isEmpty()) << "nothing needed a click";
}

TEST_F(BoxFocusingTest, setsTheFocusThroughTheAccessibilityInterface)
{
    focusField(search);
    EXPECT_EQ(findAndWait(), (FindOutcome{Result::messageBox, QStringLiteral("set_focus")}));
    EXPECT_EQ(focused(), std::optional<AXValue>(box));
    EXPECT_EQ(reportedFrames, QList<QRectF>{QRectF(100, 640, 800, 100)});
}

struct ClickCase {
    const char* name;
    enum class Cover { none, otherApplication, sheetOfTheAgent } cover;
    QRectF coverFrame;
    QPointF clicked;
};

void PrintTo(const ClickCase& example, std::ostream* out)
{
    *out << example.name;
}

class BoxClickTest : public BoxFocusingTest, public testing::WithParamInterface<ClickCase> { };

TEST_P(BoxClickTest, clicksTheFirstPointWhereTheBoxShowsAndPutsThePointerBack)
{
    const ClickCase& example = GetParam();
    tree().ignoreFocusRequests(box);
    if (example.cover == ClickCase::Cover::otherApplication)
        coverWith(
            example.coverFrame,
            desktop.apps().launch(QStringLiteral("com.example.other"), QStringLiteral("Other")).processIdentifier);
    else if (example.cover == ClickCase::Cover::sheetOfTheAgent)
        coverWith(example.coverFrame, chat.processIdentifier);
    focusField(search);

    EXPECT_EQ(findAndWait(), (FindOutcome{Result::messageBox, QStringLiteral("click")}));
    EXPECT_EQ(clicksAndKeys(),
              (QList<Posted>{{Posted::Kind::mouseDown, example.clicked},
                             {Posted::Kind::mouseUp, example.clicked},
                             {Posted::Kind::warp, pointerAtStart},
                             {Posted::Kind::keyDown, {}, 125, keyFlag::command},
                             {Posted::Kind::keyUp, {}, 125, keyFlag::command}}));
    EXPECT_EQ(focused(), std::optional<AXValue>(box));
}

// The box is 800 wide at x 100; its points: middle 500, half-left 312, half-right 688, the
// insets 124 and 876, all at y 690.
INSTANTIATE_TEST_SUITE_P(Covers, BoxClickTest,
                         testing::Values(ClickCase{"visible", ClickCase::Cover::none, {}, {500, 690}},
                                         ClickCase{"otherApplicationOverTheMiddle",
                                                   ClickCase::Cover::otherApplication,
                                                   QRectF(300, 600, 700, 200),
                                                   {124, 690}},
                                         // Any element of the agent would take a click; only the box's own do.
                                         ClickCase{"sheetOfTheAgentOverTheLeft",
                                                   ClickCase::Cover::sheetOfTheAgent,
                                                   QRectF(0, 600, 600, 200),
                                                   {688, 690}}),
                         [](const testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// A chat page that keeps its box's focus to itself. An element of the page over the box
// covers it; a page that answers hit tests for its whole area shows nothing over the box, so
// the click goes in.
TEST_F(BoxFocusingTest, clicksTheBoxOfAPageThatAnswersHitTestsAsAWhole)
{
    tree().script(box, QStringLiteral("AXRole"), QStringLiteral("AXGroup")); // the window's own box is gone
    const AXElement page = tree().addChild(window, QStringLiteral("AXWebArea"), QRectF(0, 40, 1000, 760));
    const AXElement composer = tree().addChild(page, QStringLiteral("AXGroup"), QRectF(50, 600, 900, 180));
    const AXElement pageBox = addInput(composer, QStringLiteral("AXTextArea"), QRectF(100, 640, 800, 100));
    const AXElement banner = tree().addChild(page, QStringLiteral("AXGroup"), QRectF(0, 600, 1000, 200));
    tree().ignoreFocusRequests(pageBox);
    focusField(page);
    EXPECT_EQ(findAndWait(), (FindOutcome{Result::notFound, QStringLiteral("none")}));
    EXPECT_TRUE(clicksAndKeys().isEmpty()) << "no click on the banner";

    tree().script(banner, QStringLiteral("AXPosition"), QPointF(0, 40));
    tree().script(banner, QStringLiteral("AXSize"), QSizeF(1000, 20));
    tree().answerHitTestsAsAWhole(page);
    // Known from the search before, the box is "remembered"; the focus got there by the click.
    EXPECT_EQ(findAndWait(), (FindOutcome{Result::messageBox, QStringLiteral("remembered")}));
    ASSERT_FALSE(clicksAndKeys().isEmpty());
    EXPECT_EQ(clicksAndKeys().first(), (Posted{Posted::Kind::mouseDown, QPointF(500, 690)}));
    EXPECT_EQ(focused(), std::optional<AXValue>(pageBox)) << "the click reached the box";
}

TEST_F(BoxFocusingTest, neverClicksACoveredBoxOrAnAgentThatLeftTheFront)
{
    tree().ignoreFocusRequests(box);
    const auto other = desktop.apps().launch(QStringLiteral("com.example.other"), QStringLiteral("Other"));
    coverWith(QRectF(0, 600, 1000, 200), other.processIdentifier);
    EXPECT_EQ(findAndWait(), (FindOutcome{Result::notFound, QStringLiteral("none")}));
    focusField(search);
    EXPECT_EQ(findAndWait(), (FindOutcome{Result::notFound, QStringLiteral("none")}));

    // Uncovered now, but another application came to the front.
    tree().performAction(window, QStringLiteral("AXRaise"));
    desktop.apps().bringToFront(other.processIdentifier);
    EXPECT_EQ(findAndWait(), (FindOutcome{Result::notFound, QStringLiteral("none")}));
    EXPECT_TRUE(clicksAndKeys().isEmpty());
}

TEST_F(BoxFocusingTest, withoutABoxUsesTheUsersFieldAfterOneTry)
{
    tree().script(box, QStringLiteral("AXRole"), QStringLiteral("AXGroup"));
    const AXElement notes = addInput(transcript, QStringLiteral("AXTextField"), QRectF(0, 200, 400, 30));
    tree().script(search, QStringLiteral("AXRole"), QStringLiteral("AXGroup"));
    // Two unnamed fields and no clear winner: no box.
    addInput(transcript, QStringLiteral("AXTextField"), QRectF(0, 100, 400, 30));
    focusField(notes);
    startFind();
    settle();
    ASSERT_TRUE(outcome) << "one try, no waiting";
    EXPECT_EQ(*outcome, (FindOutcome{Result::userField, QStringLiteral("focused")}));
    EXPECT_EQ(reportedFrames, QList<QRectF>{QRectF(0, 200, 400, 30)});

    tree().script(notes, QStringLiteral("AXDescription"), QStringLiteral("Ask a question"));
    EXPECT_EQ(findAndWait(), (FindOutcome{Result::messageBox, QStringLiteral("focused")}));
}

TEST_F(BoxFocusingTest, givesUpAfterTheFocusChecksAndTwoAndAHalfSecondsOfTries)
{
    tree().script(box, QStringLiteral("AXRole"), QStringLiteral("AXGroup"));
    tree().script(search, QStringLiteral("AXRole"), QStringLiteral("AXGroup"));
    startFind();
    // Three focus checks 0.1 s apart, then tries 0.25 s apart until 2.5 s have passed.
    advance(2799ms);
    EXPECT_FALSE(outcome);
    advance(1ms);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(*outcome, (FindOutcome{Result::notFound, QStringLiteral("none")}));
    EXPECT_TRUE(reportedFrames.isEmpty());
}

TEST_F(BoxFocusingTest, switchesTheEnhancedInterfaceOnForTheSearchOnly)
{
    const QString enhanced = QStringLiteral("AXEnhancedUserInterface");
    tree().script(application, enhanced, false);
    startFind();
    settle();
    EXPECT_EQ(tree().stored(application, enhanced), std::optional<AXValue>(true));
    advance(5s);
    ASSERT_TRUE(outcome);
    EXPECT_EQ(tree().stored(application, enhanced), std::optional<AXValue>(false));
    EXPECT_EQ(tree().stored(application, QStringLiteral("AXManualAccessibility")), std::optional<AXValue>(true));
}

TEST_F(BoxFocusingTest, clickPointsStepInFromTheMiddle)
{
    EXPECT_EQ(InputFinder::clickPoints(QRectF(100, 640, 800, 100)),
              (QList<QPointF>{{500, 690}, {312, 690}, {688, 690}, {124, 690}, {876, 690}}));
    // A narrow box insets by a quarter of its width.
    EXPECT_EQ(InputFinder::clickPoints(QRectF(0, 0, 80, 20)),
              (QList<QPointF>{{40, 10}, {30, 10}, {50, 10}, {20, 10}, {60, 10}}));
}

TEST_F(BoxFocusingTest, theCaretIsTheFirstNarrowBoundsAroundTheSelection)
{
    focusField(box);
    const auto caret = [&] { return InputFinder::caretRect(desktop.accessibility(), chat.processIdentifier); };
    EXPECT_EQ(caret(), std::nullopt) << "no selection";

    tree().script(box, QStringLiteral("AXSelectedTextRange"), AXTextRange{5, 3});
    tree().scriptBoundsForRange(box, {4, 1}, QRectF(140, 650, 8, 16));
    EXPECT_EQ(caret(), QRectF(140, 650, 8, 16)) << "no bounds at the caret: the character before it";
    tree().scriptBoundsForRange(box, {5, 1}, QRectF(148, 650, 8, 16));
    EXPECT_EQ(caret(), QRectF(148, 650, 8, 16));

    tree().script(box, QStringLiteral("AXSelectedTextRange"), AXTextRange{0, 0});
    tree().scriptBoundsForRange(box, {0, 1}, QRectF(100, 650, 200, 16));
    EXPECT_EQ(caret(), std::nullopt) << "200 points is no caret";
    tree().scriptBoundsForRange(box, {0, 1}, QRectF(100, 650, 8, 0));
    EXPECT_EQ(caret(), std::nullopt);
}

} // namespace
} // namespace quorvel::test
