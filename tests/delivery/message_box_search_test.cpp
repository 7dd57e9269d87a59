#include "delivery/message_box_search.h"
#include "delivery/finder_tree.h"

namespace quorvel::test {
namespace {

using InputFinder::findBox;

class MessageBoxSearchTest : public FinderTreeTest {
protected:
    InputFinder::RememberedBoxes remembered;

    InputFinder::Clock clock()
    {
        return [this] { return desktop.scheduler().now(); };
    }

    std::optional<InputFinder::FoundBox> findOnce()
    {
        return findBox(desktop.accessibility(), remembered, application, clock());
    }

    QList<AXElement> walked(const AXElement& from, const InputFinder::Clock& now)
    {
        QList<AXElement> elements;
        for (const auto& [element, candidate] : InputFinder::collectCandidates(desktop.accessibility(), from, now))
            elements.append(element);
        return elements;
    }
};

TEST_F(MessageBoxSearchTest, tellsTextInputsFromOtherElements)
{
    const auto element = [&](const QString& role) { return tree().addChild(transcript, role, QRectF(0, 50, 200, 30)); };
    const AXElement searchRole = element(QStringLiteral("AXSearchField"));
    const AXElement password = element(QStringLiteral("AXTextField"));
    tree().script(password, QStringLiteral("AXSubrole"), QStringLiteral("AXSecureTextField"));
    const AXElement combo = element(QStringLiteral("AXComboBox"));
    const AXElement button = element(QStringLiteral("AXButton"));
    const AXElement editableRoot = element(QStringLiteral("AXGroup"));
    tree().script(editableRoot, QStringLiteral("AXEditableAncestor"), editableRoot);
    const AXElement paragraph = tree().addChild(editableRoot, QStringLiteral("AXGroup"));
    tree().script(paragraph, QStringLiteral("AXEditableAncestor"), editableRoot);
    const AXElement noRole = element(QStringLiteral("AXTextArea"));
    tree().script(noRole, QStringLiteral("AXRole"), std::nullopt);

    const struct {
        const char* name;
        AXElement element;
        bool isInput;
    } cases[] = {
        {"text area", box, true},
        {"text field", search, true},
        {"combo box", combo, true},
        {"search role", searchRole, false},
        {"password subrole", password, false},
        {"button", button, false},
        {"editable web root", editableRoot, true},
        {"piece of web text", paragraph, false},
        {"no role", noRole, false},
    };
    for (const auto& example : cases)
        EXPECT_EQ(InputFinder::isTextInput(desktop.accessibility(), example.element), example.isInput) << example.name;
}

TEST_F(MessageBoxSearchTest, labelsJoinTitleDescriptionPlaceholderAndHelp)
{
    tree().script(box, QStringLiteral("AXTitle"), QString());
    tree().script(box, QStringLiteral("AXPlaceholderValue"), QStringLiteral("Message ChatGPT"));
    tree().script(box, QStringLiteral("AXHelp"), QStringLiteral("Enter sends"));
    EXPECT_EQ(InputFinder::label(desktop.accessibility(), box), QStringLiteral(" Message ChatGPT Enter sends"));
}

TEST_F(MessageBoxSearchTest, walksLastChildFirstAndNeverBelowAnInput)
{
    const AXElement inner = addInput(box, QStringLiteral("AXTextField"), QRectF(120, 650, 300, 30));
    const AXElement first = addInput(transcript, QStringLiteral("AXTextField"), QRectF(0, 100, 200, 30));
    const AXElement second = addInput(transcript, QStringLiteral("AXTextField"), QRectF(0, 200, 200, 30));
    const AXElement frameless = tree().addChild(transcript, QStringLiteral("AXTextArea"));
    const AXElement inFrameless = addInput(frameless, QStringLiteral("AXTextField"), QRectF(0, 300, 200, 30));

    const auto elements = walked(window, clock());
    EXPECT_EQ(elements, (QList<AXElement>{box, inFrameless, second, first, search}));
    EXPECT_FALSE(elements.contains(inner)) << "the box's own inputs are not candidates";
}

TEST_F(MessageBoxSearchTest, countsWebAreasOnThePathAndKeepsTheShallowest)
{
    const AXElement outerWeb = tree().addChild(transcript, QStringLiteral("AXWebArea"), QRectF(0, 40, 1000, 500));
    const AXElement frameWeb = tree().addChild(outerWeb, QStringLiteral("AXWebArea"), QRectF(0, 40, 1000, 500));
    const AXElement deeper = tree().addChild(frameWeb, QStringLiteral("AXWebArea"), QRectF(0, 40, 1000, 500));
    const AXElement depth2 = addInput(frameWeb, QStringLiteral("AXTextArea"), QRectF(0, 400, 900, 40));
    addInput(deeper, QStringLiteral("AXTextArea"), QRectF(0, 500, 900, 40), QStringLiteral("Message"));

    QList<int> depths;
    for (const auto& [element, candidate] : InputFinder::collectCandidates(desktop.accessibility(), window, clock()))
        depths.append(candidate.webDepth);
    EXPECT_EQ(depths, (QList<int>{0, 2, 3, 0}));

    tree().script(box, QStringLiteral("AXTitle"), QStringLiteral("Search the web"));
    tree().script(depth2, QStringLiteral("AXTitle"), QStringLiteral("Write here"));
    const auto found = findOnce();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->element, depth2) << "the named box at depth 3 is too deep";
}

TEST_F(MessageBoxSearchTest, aWalkStopsAfter6000ElementsOrAfterOnePointTwoSeconds)
{
    for (int i = 0; i < 7000; ++i)
        tree().addChild(transcript, QStringLiteral("AXStaticText"), QRectF(0, 50, 10, 10));
    // The box is met first (last child first), so it is found whatever the limit.
    const auto still = [] { return Scheduler::Duration::zero(); };
    qsizetype visitedWithoutTime = 0;
    const InputFinder::Clock countingReads = [&] {
        ++visitedWithoutTime;
        return Scheduler::Duration::zero();
    };
    InputFinder::collectCandidates(desktop.accessibility(), window, countingReads);
    EXPECT_EQ(visitedWithoutTime, 1 + 6000) << "the deadline, then one read per visit";
    EXPECT_EQ(walked(window, still), (QList<AXElement>{box}));

    // Each read of the clock moves it one millisecond: the walk ends when 1.2 s are gone.
    Scheduler::Duration virtualNow{};
    qsizetype reads = 0;
    const InputFinder::Clock ticking = [&] {
        ++reads;
        return virtualNow += std::chrono::milliseconds(1);
    };
    InputFinder::collectCandidates(desktop.accessibility(), window, ticking);
    EXPECT_EQ(reads, 1 + 1200);
}

// Applications that name their editable elements at once are walked only along the ways
// to them; what the walk meets must be what a walk through everything meets.
TEST_F(MessageBoxSearchTest, walkingOnlyTheWaysToEditableElementsMeetsWhatAFullWalkMeets)
{
    addInput(box, QStringLiteral("AXTextField"), QRectF(120, 650, 300, 30));
    const AXElement frameless = tree().addChild(transcript, QStringLiteral("AXTextArea"));
    addInput(frameless, QStringLiteral("AXTextField"), QRectF(0, 300, 200, 30));
    const AXElement menu = tree().addChild(window, QStringLiteral("AXMenu"), QRectF(0, 0, 200, 400));
    for (int i = 0; i < 20; ++i)
        tree().addChild(menu, QStringLiteral("AXMenuItem"), QRectF(0, 20 * i, 200, 20));
    const AXElement web = tree().addChild(transcript, QStringLiteral("AXWebArea"), QRectF(0, 40, 1000, 500));
    const AXElement section = tree().addChild(web, QStringLiteral("AXGroup"), QRectF(0, 40, 1000, 500));
    const AXElement editableRoot = tree().addChild(section, QStringLiteral("AXGroup"), QRectF(0, 420, 900, 60));
    tree().script(editableRoot, QStringLiteral("AXEditableAncestor"), editableRoot);
    const AXElement paragraph = tree().addChild(editableRoot, QStringLiteral("AXGroup"), QRectF(0, 420, 900, 20));
    tree().script(paragraph, QStringLiteral("AXEditableAncestor"), editableRoot);
    const AXElement innerWeb = tree().addChild(section, QStringLiteral("AXWebArea"), QRectF(0, 40, 1000, 300));
    addInput(innerWeb, QStringLiteral("AXTextArea"), QRectF(0, 200, 900, 40), QStringLiteral("Message"));
    const AXElement password = addInput(transcript, QStringLiteral("AXSecureTextField"), QRectF(0, 100, 200, 30));

    const auto everywhere = InputFinder::collectCandidates(desktop.accessibility(), window, clock());
    tree().answerEditableQueries(chat.processIdentifier);
    EXPECT_EQ(InputFinder::collectCandidates(desktop.accessibility(), window, clock()), everywhere);

    // An editable element whose way up is broken leaves no branch out: everything is walked.
    tree().script(password, QStringLiteral("AXParent"), std::nullopt);
    EXPECT_EQ(InputFinder::collectCandidates(desktop.accessibility(), window, clock()), everywhere);
    const AXElement stray = addInput(menu, QStringLiteral("AXTextField"), QRectF(0, 500, 300, 30));
    tree().script(stray, QStringLiteral("AXParent"), std::nullopt);
    EXPECT_TRUE(walked(window, clock()).contains(stray));
}

TEST_F(MessageBoxSearchTest, aBoxBehindAHugeMenuIsFoundWhereTheApplicationNamesItsEditableElements)
{
    // Met first (last child first), the menu's 7000 items use up the walk's 6000 visits.
    const AXElement menu = tree().addChild(window, QStringLiteral("AXMenu"), QRectF(0, 0, 200, 400));
    for (int i = 0; i < 7000; ++i)
        tree().addChild(menu, QStringLiteral("AXMenuItem"), QRectF(0, 0, 200, 20));
    EXPECT_FALSE(findOnce());

    tree().answerEditableQueries(chat.processIdentifier);
    const auto found = findOnce();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->element, box);
}

TEST_F(MessageBoxSearchTest, remembersTheBoxAndTrustsItOnlyInTheSameWindow)
{
    auto found = findOnce();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->element, box);
    EXPECT_FALSE(found->usedRemembered);

    // Another large low input appears: the remembered box is not scored against it.
    tree().script(box, QStringLiteral("AXTitle"), QStringLiteral("Notes"));
    addInput(window, QStringLiteral("AXTextArea"), QRectF(100, 750, 800, 40), QStringLiteral("Message"));
    found = findOnce();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->element, box);
    EXPECT_TRUE(found->usedRemembered);
    EXPECT_EQ(InputFinder::rememberedBoxFrame(desktop.accessibility(), remembered, chat.processIdentifier),
              QRectF(100, 640, 800, 100));

    // The box now belongs to another window of the application: that window is walked.
    const AXElement second = tree().addWindow(chat.processIdentifier, QStringLiteral("Chat 2"), QRectF(0, 0, 900, 700));
    const AXElement secondBox = addInput(second, QStringLiteral("AXTextArea"), QRectF(50, 600, 800, 60));
    tree().script(application, QStringLiteral("AXFocusedWindow"), second);
    found = findOnce();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->element, secondBox);
    EXPECT_FALSE(found->usedRemembered);
    EXPECT_EQ(remembered.box(chat.processIdentifier), secondBox) << "the new box replaces the old one";

    // A remembered element that is no longer a text input has no frame to offer.
    tree().script(secondBox, QStringLiteral("AXRole"), QStringLiteral("AXGroup"));
    EXPECT_EQ(InputFinder::rememberedBoxFrame(desktop.accessibility(), remembered, chat.processIdentifier),
              std::nullopt);
}

TEST_F(MessageBoxSearchTest, aRememberedBoxMustStillFitAsAMessageBox)
{
    ASSERT_TRUE(findOnce());
    tree().script(box, QStringLiteral("AXTitle"), QStringLiteral("Find in chat"));
    tree().script(search, QStringLiteral("AXTitle"), QStringLiteral("Reply"));
    const auto found = findOnce();
    ASSERT_TRUE(found);
    EXPECT_EQ(found->element, search) << "a search-like remembered box is walked past";
    EXPECT_FALSE(found->usedRemembered);
}

TEST_F(MessageBoxSearchTest, findsNothingWithoutAWindowOrItsFrame)
{
    tree().script(application, QStringLiteral("AXFocusedWindow"), std::nullopt);
    EXPECT_FALSE(findOnce());
    tree().script(application, QStringLiteral("AXMainWindow"), window);
    EXPECT_TRUE(findOnce()) << "the main window stands in for the focused one";
    tree().script(window, QStringLiteral("AXSize"), std::nullopt);
    EXPECT_FALSE(findOnce());
}

} // namespace
} // namespace quorvel::test
