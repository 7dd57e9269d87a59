// Words under a capture and the stack of waiting items: how texts, pages and spoken words
// join a capture, how a stack becomes one message, and what clearing and cancelling delete.

#include "flow/question_join.h"
#include "stack_flow_fixture.h"

#include <QFileInfo>

namespace quorvel::test {
namespace {

TEST(QuestionJoin, joinsPresentTextsWithBlankLines)
{
    const struct {
        QList<std::optional<QString>> texts;
        std::optional<QString> joined;
    } cases[] = {
        {{}, std::nullopt},
        {{std::nullopt, QString()}, std::nullopt},
        {{QStringLiteral("Why?")}, QStringLiteral("Why?")},
        {{QStringLiteral("Why?"), std::nullopt, QStringLiteral("  and this ")}, QStringLiteral("Why?\n\n  and this ")},
        {{QString(), QStringLiteral("words")}, QStringLiteral("words")},
    };
    for (const auto& example : cases)
        EXPECT_EQ(joinTexts(example.texts), example.joined) << example.texts.size();
}

TEST(QuestionJoin, putsTheQuestionInsideTextsAndPagesAndAfterEverythingElse)
{
    const QString question = QStringLiteral("What is wrong?");
    const struct {
        Payload payload;
        QString delivered; // the text delivered, or empty when the payload goes unchanged
        int followUps;
    } cases[] = {
        {Payload::Text{QStringLiteral("selected")}, QStringLiteral("selected\n\nWhat is wrong?"), 0},
        {Payload::Link{QStringLiteral("Title"), QStringLiteral("https://a.example")},
         QStringLiteral("Title\nhttps://a.example\n\nWhat is wrong?"), 0},
        {Payload::Link{QString(), QStringLiteral("https://a.example")},
         QStringLiteral("https://a.example\n\nWhat is wrong?"), 0},
        {Payload::Image{QByteArray("png"), QSizeF(2, 2), std::nullopt}, QString(), 1},
        {Payload::Video{QUrl::fromLocalFile(QStringLiteral("/tmp/a.mp4")), true}, QString(), 1},
        {Payload::Files{{QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))}},
         QString(), 1},
    };
    for (const auto& example : cases) {
        const JoinedQuestion joined = joinQuestion(question, example.payload);
        if (example.delivered.isEmpty())
            EXPECT_EQ(payloadLine(joined.payload), payloadLine(example.payload));
        else
            EXPECT_EQ(payloadLine(joined.payload), QStringLiteral("text: ") + example.delivered);
        ASSERT_EQ(joined.followUps.size(), example.followUps);
        if (example.followUps) {
            EXPECT_EQ(payloadLine(joined.followUps.first()), QStringLiteral("text: ") + question);
        }
    }
}

TEST(QuestionJoin, theHintSaysWhatFollowsThePaste)
{
    const Payload shot = Payload::Image{QByteArray("png"), QSizeF(2, 2), std::nullopt};
    const Payload page = Payload::Link{QStringLiteral("T"), QStringLiteral("https://a.example")};
    const struct {
        Payload payload;
        std::optional<bool> sendOverride;
        AfterPaste afterPaste;
        bool flipped;
        bool toFolder;
        QString hint;
    } cases[] = {
        {shot, std::nullopt, AfterPaste::choose, true, false,
         QStringLiteral("It goes in with the screenshot, and the message goes when you're done.")},
        {shot, std::nullopt, AfterPaste::choose, false, false,
         QStringLiteral("It goes in with the screenshot. Nothing is sent until you press Enter.")},
        {page, std::nullopt, AfterPaste::pasteAndSend, true, false,
         QStringLiteral("It goes in with the page. Nothing is sent until you press Enter.")},
        {page, false, AfterPaste::pasteAndSend, false, false,
         QStringLiteral("It goes in with the page. Nothing is sent until you press Enter.")},
        {shot, true, AfterPaste::pasteOnly, false, true,
         QStringLiteral("Your words are saved as a text file next to it. Nothing is pasted.")},
    };
    for (const auto& example : cases) {
        const FollowUpTexts texts = followUpTexts(
            example.payload, returnFollowsPaste(example.sendOverride, example.afterPaste, example.flipped),
            example.toFolder);
        EXPECT_EQ(texts.hint, example.hint);
        EXPECT_EQ(texts.title, QStringLiteral("Now say something about it"));
        EXPECT_EQ(texts.button, QStringLiteral("Done"));
    }
}

TEST(StackMerge, picturesKeepTheirOrderAndEveryTextClosesTheMessage)
{
    const Payload first = Payload::Image{QByteArray("1"), QSizeF(2, 2), std::nullopt};
    const Payload second = Payload::Image{QByteArray("2"), QSizeF(2, 2), std::nullopt};
    const Payload a = Payload::Text{QStringLiteral("A")};
    const Payload b = Payload::Text{QStringLiteral("B")};
    const Payload titled = Payload::Link{QStringLiteral("Page"), QStringLiteral("https://a.example")};
    const Payload untitled = Payload::Link{QString(), QStringLiteral("https://b.example")};
    const struct {
        QList<Payload> items;
        std::optional<QString> note;
        QList<Payload> merged;
    } cases[] = {
        {{first, a, second, b}, QStringLiteral("C"), {first, second, Payload::Text{QStringLiteral("A\n\nB\n\nC")}}},
        {{a, b}, std::nullopt, {Payload::Text{QStringLiteral("A\n\nB")}}},
        {{titled, first, untitled},
         QString(),
         {first, Payload::Text{QStringLiteral("Page\nhttps://a.example\n\nhttps://b.example")}}},
        // An empty stacked text keeps its paragraph; texts are not trimmed.
        {{Payload::Text{QString()}, Payload::Text{QStringLiteral(" x ")}},
         std::nullopt,
         {Payload::Text{QStringLiteral("\n\n x ")}}},
        {{first}, std::nullopt, {first}},
        {{}, QStringLiteral("only words"), {Payload::Text{QStringLiteral("only words")}}},
        {{}, std::nullopt, {}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(payloadLines(mergeStackItems(example.items, example.note)), payloadLines(example.merged))
            << example.items.size();
}

TEST(StackMerge, theClipboardTakesTextsAsOneAndFilesAsOneList)
{
    const auto file = [](const char* path) { return QUrl::fromLocalFile(QString::fromLatin1(path)); };
    const Payload a = Payload::File{file("/tmp/a")};
    const Payload bc = Payload::Files{{file("/tmp/b"), file("/tmp/c")}};
    const Payload movie = Payload::Video{file("/tmp/d.mp4"), false};
    const Payload shot = Payload::Image{QByteArray("1"), QSizeF(2, 2), std::nullopt};
    const Payload text = Payload::Text{QStringLiteral("T")};

    const ClipboardShare files = clipboardShare({a, bc, movie});
    EXPECT_EQ(payloadLines(files.copied), QStringList{QStringLiteral("files: /tmp/a /tmp/b /tmp/c /tmp/d.mp4")});
    EXPECT_TRUE(files.kept.isEmpty());

    // A picture joins nothing: one goes, the rest wait.
    const ClipboardShare mixed = clipboardShare({shot, a, text});
    EXPECT_EQ(payloadLines(mixed.copied), payloadLines({shot}));
    EXPECT_EQ(payloadLines(mixed.kept), payloadLines({a, text}));
}

class WaitingStackTest : public StackFlowTest { };

TEST_F(WaitingStackTest, eachPushShowsTheItemsAtTheRightEdgeWithASoundWhileSoundsAreOn)
{
    stack.push(picture("one"));
    FloatingPanel* panel = flow.panels().stack.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(payloadLines(stack.model().items()), payloadLines(flow.stack()));
    EXPECT_EQ(sounds, QStringList{QStringLiteral("Pop")});

    // Hidden, the items stay; the next push brings the same panel back.
    stack.hidePanel();
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(flow.stack().size(), 1);
    preferences.setPlaySounds(false);
    stack.push(Payload::Text{QStringLiteral("two")});
    EXPECT_EQ(flow.panels().stack.panel(), panel);
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(stack.model().items().size(), 2);
    EXPECT_EQ(sounds.size(), 1) << "stacking is silent with sounds off";
    const QRectF visible = desktop.screens().screens().first().visibleFrame;
    EXPECT_NEAR(panel->frame().right(), visible.right(), 40.0);
}

TEST_F(WaitingStackTest, clearingDeletesOnlyRecordingsTheApplicationMadeAndSendingDeletesNone)
{
    const Payload own = ownRecording(QStringLiteral("made"));
    QTemporaryDir elsewhere;
    const QString users = elsewhere.filePath(QStringLiteral("mine.mp4"));
    QFile(users).open(QIODevice::WriteOnly);
    const Payload theirs = Payload::Video{QUrl::fromLocalFile(users), false};
    const Payload claimed = Payload::Video{QUrl::fromLocalFile(users), true}; // owned, but not in the folder
    const QString ownPath = std::get<Payload::Video>(own.value()).url.toLocalFile();
    ASSERT_TRUE(QFileInfo::exists(ownPath));

    stack.push(own);
    stack.push(theirs);
    session.speakAboutStack({SendChoice::Folder{}}, false, std::nullopt);
    EXPECT_TRUE(flow.stack().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(ownPath)) << "sending never deletes what it sends";
    EXPECT_EQ(flow.panels().stack.panel(), nullptr);

    stack.push(own);
    stack.push(theirs);
    stack.push(claimed);
    stack.clearFromPanel();
    EXPECT_TRUE(flow.stack().isEmpty());
    EXPECT_TRUE(stack.model().items().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ownPath));
    EXPECT_TRUE(QFileInfo::exists(users));
}

TEST_F(WaitingStackTest, thePanelsSendGoesToTheUsualAgentAsOneMessage)
{
    preferences.setPreview(PreviewKind::screenshot, false);
    flow.routing().sendChoice = SendChoice{SendChoice::Folder{}}; // chosen in the Send list before
    stack.push(picture("one"));
    stack.push(Payload::Text{QStringLiteral("A")});
    stack.push(picture("two"));
    stack.push(Payload::Text{QStringLiteral("B")});
    stack.sendFromPanel();

    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().how, QStringLiteral("handOff"));
    EXPECT_EQ(
        payloadLines(sent.first().payloads),
        (QStringList{QStringLiteral("picture: one"), QStringLiteral("picture: two"), QStringLiteral("text: A\n\nB")}));
    EXPECT_TRUE(flow.stack().isEmpty());
}

TEST_F(WaitingStackTest, aSpokenNoteGoesUnderTheStackAndACancelledOneKeepsEverything)
{
    stack.push(picture("one"));
    stack.push(Payload::Text{QStringLiteral("A")});
    session.speakAboutStack({SendChoice::Folder{}}, true, std::nullopt);
    ASSERT_TRUE(listening);
    listening->ended();
    EXPECT_EQ(flow.stack().size(), 2);
    EXPECT_TRUE(sent.isEmpty());

    session.speakAboutStack({SendChoice::Folder{}}, true, std::nullopt);
    listening->heard(QStringLiteral("  C \n"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(payloadLines(sent.first().payloads),
              (QStringList{QStringLiteral("picture: one"), QStringLiteral("text: A\n\nC")}));
    EXPECT_TRUE(flow.stack().isEmpty());
}

class SpokenFollowUpTest : public StackFlowTest { };

TEST_F(SpokenFollowUpTest, heardWordsGoTrimmedUnderTheQuestion)
{
    flow.routing().sendChoice = SendChoice{SendChoice::Folder{}};
    flow.routing().questionNext = QStringLiteral("Why?");
    followUp.ask(picture("shot"), chat, false);
    ASSERT_TRUE(listening);
    EXPECT_EQ(listening->hint, QStringLiteral("Your words are saved as a text file next to it. Nothing is pasted."));
    EXPECT_EQ(flow.listeningKind(), AppAction::dictate);
    EXPECT_FALSE(flow.routing().questionNext) << "the question is used once";

    flow.routing().sendChoice = SendChoice{}; // whatever happened meanwhile, the capture keeps its place
    listening->heard(QStringLiteral(" \n it is broken\t"));
    EXPECT_FALSE(flow.listeningKind());
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().how, QStringLiteral("folder"));
    EXPECT_EQ(payloadLines(sent.first().payloads),
              (QStringList{QStringLiteral("picture: shot"), QStringLiteral("text: Why?\n\nit is broken")}));
}

TEST_F(SpokenFollowUpTest, aTextTakesTheWordsInsideAndSilenceSendsTheCaptureAlone)
{
    flow.routing().sendChoice = SendChoice{SendChoice::Folder{}};
    followUp.ask(Payload::Text{QStringLiteral("selected")}, chat, false);
    listening->heard(QStringLiteral("words"));
    flow.routing().sendChoice = SendChoice{SendChoice::Folder{}};
    followUp.ask(picture("shot"), chat, false);
    listening->heard(QStringLiteral("   "));

    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(payloadLines(sent.at(0).payloads), QStringList{QStringLiteral("text: selected\n\nwords")});
    EXPECT_EQ(payloadLines(sent.at(1).payloads), QStringList{QStringLiteral("picture: shot")});
}

TEST_F(SpokenFollowUpTest, withTheStackFlagTheCaptureAndItsWordsWaitOnTheStack)
{
    flow.routing().questionNext = QStringLiteral("Why?");
    followUp.ask(picture("shot"), chat, true);
    listening->heard(QStringLiteral("because"));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(payloadLines(flow.stack()),
              (QStringList{QStringLiteral("picture: shot"), QStringLiteral("text: Why?\n\nbecause")}));
}

TEST_F(SpokenFollowUpTest, aCancelledFollowUpDropsTheCaptureAndOnlyAnOwnRecordingsFile)
{
    const Payload own = ownRecording(QStringLiteral("take"));
    const QString ownPath = std::get<Payload::Video>(own.value()).url.toLocalFile();
    QTemporaryDir elsewhere;
    const QString users = elsewhere.filePath(QStringLiteral("mine.mp4"));
    QFile(users).open(QIODevice::WriteOnly);

    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("waiting")}};
    followUp.ask(own, chat, false);
    listening->ended();
    EXPECT_FALSE(QFileInfo::exists(ownPath));
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());
    EXPECT_FALSE(flow.listeningKind());

    followUp.ask(Payload::Video{QUrl::fromLocalFile(users), false}, chat, true);
    listening->ended();
    EXPECT_TRUE(QFileInfo::exists(users));
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(flow.stack().isEmpty());
}

TEST_F(SpokenFollowUpTest, withoutAWayToListenTheCaptureGoesOnWithItsQuestion)
{
    followUp.setListen({});
    flow.routing().sendChoice = SendChoice{SendChoice::Folder{}};
    flow.routing().questionNext = QStringLiteral("Why?");
    followUp.ask(picture("shot"), chat, false);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(payloadLines(sent.first().payloads),
              (QStringList{QStringLiteral("picture: shot"), QStringLiteral("text: Why?")}));
}

} // namespace
} // namespace quorvel::test
