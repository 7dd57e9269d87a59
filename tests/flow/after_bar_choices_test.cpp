// The bar after a capture: its key table, what it says about the capture, where it stands,
// and what each choice does to the send, the stack and a recording's file.

#include "panels/panel/floating_panel.h"
#include "platform/key_codes.h"
#include "sendlist/bar/after_capture_view.h"
#include "stack_flow_fixture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QTest>

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;

QString effectLine(const BarKey::Effect& effect)
{
    if (std::holds_alternative<BarKey::Pass>(effect))
        return QStringLiteral("pass");
    if (std::holds_alternative<BarKey::Swallow>(effect))
        return QStringLiteral("swallow");
    if (const auto* choose = std::get_if<BarKey::Choose>(&effect))
        return rawValue(choose->choice);
    if (const auto* move = std::get_if<BarKey::MoveStop>(&effect))
        return QStringLiteral("stop %1").arg(move->index);
    return QStringLiteral("prompt %1").arg(std::get<BarKey::TogglePrompt>(effect).index);
}

TEST(AfterBarKeys, everyKeyOfTheTable)
{
    BarKeyState open;
    open.canChooseTarget = open.canAddVoice = open.canStack = open.canAsk = open.canMarkUp = true;
    open.stopCount = 4;
    open.promptCount = 2;
    BarKeyState lastStop = open;
    lastStop.stopIndex = 3;
    BarKeyState clipboard = open;
    clipboard.clipboardStop = true;
    clipboard.stopIndex = 1;
    BarKeyState bare; // a recording's bar: no target choice, voice, stack, prompts or markup
    bare.stopCount = 1;

    const auto letter = [](const char* label, const char* typed = nullptr) {
        return BarKeyPress{20, typed ? std::optional(QString::fromLatin1(typed)) : std::nullopt,
                           QString::fromLatin1(label), std::nullopt, false};
    };
    const auto key = [](quint16 code, bool shift = false) {
        return BarKeyPress{code, std::nullopt, std::nullopt, std::nullopt, shift};
    };
    const auto digit = [](int value) {
        return BarKeyPress{18, QString::number(value), QString::number(value), value, false};
    };
    const struct {
        const char* what;
        BarKeyPress press;
        BarKeyState state;
        QString effect;
    } cases[] = {
        {"Return", key(listKeys::returnKey), open, QStringLiteral("send")},
        {"keypad Enter", key(listKeys::enterKey), clipboard, QStringLiteral("send")},
        {"Tab", key(listKeys::tabKey), open, QStringLiteral("stop 1")},
        {"Tab on the last stop", key(listKeys::tabKey), lastStop, QStringLiteral("stop 0")},
        {"Shift-Tab on the first stop", key(listKeys::tabKey, true), open, QStringLiteral("stop 3")},
        {"Tab without a choice of target", key(listKeys::tabKey), bare, QStringLiteral("swallow")},
        {"Space", key(49), open, QStringLiteral("voice")},
        {"Space on the clipboard", key(49), clipboard, QStringLiteral("swallow")},
        {"Space without voice", key(49), bare, QStringLiteral("swallow")},
        {"Escape", key(listKeys::escapeKey), clipboard, QStringLiteral("cancel")},
        {"Shift and = typing +", letter("=", "+"), open, QStringLiteral("stack")},
        {"=", letter("=", "="), open, QStringLiteral("stack")},
        {"+ on its own key", letter("+", "+"), open, QStringLiteral("stack")},
        {"+ without stacking", letter("=", "+"), bare, QStringLiteral("pass")},
        {"+ on the clipboard", letter("=", "+"), clipboard, QStringLiteral("pass")},
        {"m on a picture", letter("m", "m"), open, QStringLiteral("markup")},
        {"m on a recording", letter("m", "m"), bare, QStringLiteral("pass")},
        {"m on the clipboard", letter("m", "m"), clipboard, QStringLiteral("pass")},
        {"c", letter("c", "c"), bare, QStringLiteral("copy")},
        {"c on the clipboard", letter("c", "c"), clipboard, QStringLiteral("pass")},
        {"1", digit(1), open, QStringLiteral("prompt 0")},
        {"2", digit(2), open, QStringLiteral("prompt 1")},
        {"a digit beyond the prompts", digit(3), open, QStringLiteral("pass")},
        {"a digit without prompts", digit(1), bare, QStringLiteral("pass")},
        {"a digit on the clipboard", digit(1), clipboard, QStringLiteral("pass")},
        {"another letter", letter("x", "x"), open, QStringLiteral("pass")},
    };
    for (const auto& example : cases)
        EXPECT_EQ(effectLine(afterBarKeyEffect(example.press, example.state)), example.effect) << example.what;
}

TEST(AfterBarKeys, theSummaryNamesTheCaptureAndHidesPrivateText)
{
    const auto isPrivate = [](const QString& text) { return text.startsWith(QStringLiteral("secret")); };
    const struct {
        Payload payload;
        std::optional<QString> summary;
    } cases[] = {
        {Payload::Image{QByteArray("png"), QSizeF(2, 2), std::nullopt}, std::nullopt},
        {Payload::Video{QUrl::fromLocalFile(QStringLiteral("/tmp/take.mp4")), true}, QStringLiteral("The recording")},
        {Payload::File{QUrl::fromLocalFile(QStringLiteral("/tmp/report.pdf"))}, QStringLiteral("report.pdf")},
        {Payload::Files{{QUrl::fromLocalFile(QStringLiteral("/tmp/a")), QUrl::fromLocalFile(QStringLiteral("/tmp/b"))}},
         QStringLiteral("2 files")},
        {Payload::Files{{QUrl::fromLocalFile(QStringLiteral("/tmp/a"))}}, QStringLiteral("1 file")},
        {Payload::Text{QStringLiteral("hello")}, QStringLiteral("hello")},
        {Payload::Text{QStringLiteral("secret sauce")}, QStringLiteral("Hidden, it looks private")},
        {Payload::Link{QStringLiteral("Title"), QStringLiteral("https://a.example")}, QStringLiteral("Title")},
        {Payload::Link{QString(), QStringLiteral("https://a.example")}, QStringLiteral("https://a.example")},
    };
    for (const auto& example : cases)
        EXPECT_EQ(barSummary(example.payload, isPrivate), example.summary)
            << payloadLine(example.payload).toStdString();
}

class AfterBarChoiceTest : public StackFlowTest {
protected:
    AfterBarChoiceTest() { preferences.setPreview(PreviewKind::screenshot, false); }

    AfterCaptureView* view()
    {
        FloatingPanel* panel = flow.panels().afterBar.panel();
        return panel ? static_cast<AfterCaptureView*>(panel->content()) : nullptr;
    }

    // The capture arrives with the bar asked for.
    std::shared_ptr<PaletteModel> capture(const Payload& payload, std::optional<QRectF> area = std::nullopt)
    {
        auto model = barModel();
        flow.routing().afterModel = model;
        flow.routing().afterRect = area;
        flow.deliver(payload, chat);
        return model;
    }

    void choose(AfterChoice choice)
    {
        ASSERT_NE(view(), nullptr) << "no bar is shown";
        QAbstractButton* button = view()->choiceButton(choice);
        ASSERT_NE(button, nullptr) << "the bar offers no " << rawValue(choice).toStdString();
        button->click();
    }
};

TEST_F(AfterBarChoiceTest, sendWithTwoItemsWaitingPutsThreeIntoOneMessage)
{
    capture(picture("one"));
    choose(AfterChoice::stack);
    desktop.time().advance(100ms);
    EXPECT_EQ(listsOpened, 1) << "the Send list opens again for the next capture";
    capture(picture("two"));
    choose(AfterChoice::stack);
    ASSERT_EQ(flow.stack().size(), 2);

    capture(picture("three"));
    EXPECT_EQ(view()->model()->stackCount(), 2);
    EXPECT_EQ(view()->saveButton(), nullptr) << "with items waiting the bar saves no workflow";
    choose(AfterChoice::send);

    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().how, QStringLiteral("handOff"));
    EXPECT_EQ(payloadLines(sent.first().payloads),
              (QStringList{QStringLiteral("picture: one"), QStringLiteral("picture: two"),
                           QStringLiteral("picture: three")}));
    EXPECT_TRUE(flow.stack().isEmpty());
    EXPECT_FALSE(flow.panels().afterBar.isShown());
    const auto results = [this] {
        QStringList all;
        for (const auto& [event, properties] : notes())
            if (event == QStringLiteral("after_capture"))
                all.append(properties.value(QStringLiteral("result")).toString());
        return all;
    }();
    EXPECT_EQ(results, (QStringList{QStringLiteral("stack"), QStringLiteral("stack"), QStringLiteral("send")}));
}

TEST_F(AfterBarChoiceTest, aPickedPromptGoesUnderTheCaptureOrOntoTheStackAfterIt)
{
    preferences.setPrompts(
        {Prompt{QUuid::createUuid(), QStringLiteral("Explain"), QStringLiteral("Explain this"), {}}});
    auto model = capture(picture("one"));
    model->toggleQuestion(0);
    choose(AfterChoice::stack);
    EXPECT_EQ(payloadLines(flow.stack()),
              (QStringList{QStringLiteral("picture: one"), QStringLiteral("text: Explain this")}));
    ASSERT_TRUE(model->question());
    EXPECT_TRUE(notes().last().second.value(QStringLiteral("prompt")).toBool());

    stack.discard(false);
    model = capture(picture("two"));
    model->toggleQuestion(0);
    choose(AfterChoice::send);
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(payloadLines(sent.first().payloads),
              (QStringList{QStringLiteral("picture: two"), QStringLiteral("text: Explain this")}));
}

TEST_F(AfterBarChoiceTest, theClipboardStopCopiesTheCaptureAloneAndLeavesTheStack)
{
    stack.push(picture("waiting"));
    auto model = capture(picture("shot"));
    const int clipboardStop = stopOf(*model, PaletteStop::Kind::clipboard);
    ASSERT_GT(clipboardStop, 0);
    model->setStopIndex(clipboardStop);
    flow.routing().voiceNext = true;
    choose(AfterChoice::send);
    EXPECT_FALSE(listening) << "the clipboard takes no spoken comment";
    EXPECT_EQ(payloadLines(flow.stack()), QStringList{QStringLiteral("picture: waiting")});
    EXPECT_TRUE(desktop.pasteboard().changeCount() > 0);
}

TEST_F(AfterBarChoiceTest, cancellingDeletesOnlyARecordingTheApplicationMade)
{
    stack.push(picture("waiting"));
    const Payload own = ownRecording(QStringLiteral("take"));
    const QString ownPath = std::get<Payload::Video>(own.value()).url.toLocalFile();
    flow.routing().pendingFollowUps = {Payload::Text{QStringLiteral("left over")}};
    capture(own);
    choose(AfterChoice::cancel);
    EXPECT_FALSE(QFileInfo::exists(ownPath));
    EXPECT_TRUE(flow.routing().pendingFollowUps.isEmpty());
    EXPECT_EQ(flow.stack().size(), 1) << "the stack stays as it is";

    QTemporaryDir elsewhere;
    const QString users = elsewhere.filePath(QStringLiteral("mine.mp4"));
    QFile(users).open(QIODevice::WriteOnly);
    capture(Payload::Video{QUrl::fromLocalFile(users), false});
    choose(AfterChoice::cancel);
    EXPECT_TRUE(QFileInfo::exists(users));
    EXPECT_TRUE(sent.isEmpty());
}

TEST_F(AfterBarChoiceTest, voiceWithoutItemsAsksForTheFollowUpAndSkipsThePreviewOnce)
{
    preferences.setPreview(PreviewKind::screenshot, true);
    capture(picture("shot"));
    choose(AfterChoice::voice);
    ASSERT_TRUE(listening);
    listening->heard(QStringLiteral("look here"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent.first().how, QStringLiteral("handOff"));
    EXPECT_EQ(payloadLines(sent.first().payloads),
              (QStringList{QStringLiteral("picture: shot"), QStringLiteral("text: look here")}));
}

TEST_F(AfterBarChoiceTest, theBarStandsBelowItsAreaOrInTheMiddleAndArrivesUnaskedWithoutTheFocus)
{
    const QRectF visible = desktop.screens().screens().first().visibleFrame;
    const QRectF area(visible.center().x() - 100, visible.center().y(), 200, 100);
    capture(picture("shot"), area);
    FloatingPanel* panel = flow.panels().afterBar.panel();
    ASSERT_NE(panel, nullptr);
    EXPECT_NEAR(panel->frame().bottom(), area.top() - 10, 1.0) << "10 points below the area (y up)";
    EXPECT_NEAR(panel->frame().center().x(), area.center().x(), 1.0);
    EXPECT_FALSE(flow.routing().afterRect);

    flow.routing().arrivesUnasked = true;
    capture(picture("clipboard picture"));
    panel = flow.panels().afterBar.panel();
    EXPECT_NEAR(panel->frame().center().x(), visible.center().x(), 1.0);
    EXPECT_FALSE(panel->isActiveWindow());
    EXPECT_FALSE(flow.routing().arrivesUnasked);
}

TEST_F(AfterBarChoiceTest, keysPressedOnTheBarReachItsTableAndMarkingUpKeepsTheModel)
{
    preferences.setPrompts(
        {Prompt{QUuid::createUuid(), QStringLiteral("Explain"), QStringLiteral("Explain this"), {}}});
    QImage pixels(40, 30, QImage::Format_RGB32);
    pixels.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    auto model = capture(Payload::Image{png, QSizeF(40, 30), QStringLiteral("shot")});
    FloatingPanel* panel = flow.panels().afterBar.panel();
    ASSERT_NE(panel, nullptr);
    QTest::keyClick(panel, Qt::Key_1, Qt::NoModifier);
    EXPECT_EQ(model->question(), std::optional<int>(0));
    QTest::keyClick(panel, Qt::Key_M, Qt::NoModifier);
    EXPECT_FALSE(flow.panels().afterBar.isShown());
    ASSERT_TRUE(flow.panels().markup.isShown()) << "m opens the editor on a picture";

    // Cancelling the editor brings the bar back with the same choices.
    QTest::keyClick(flow.panels().markup.panel(), Qt::Key_Escape);
    ASSERT_TRUE(flow.panels().afterBar.isShown());
    EXPECT_EQ(view()->model(), model);
    EXPECT_EQ(model->question(), std::optional<int>(0));

    QTest::keyClick(flow.panels().afterBar.panel(), Qt::Key_Plus, Qt::ShiftModifier, -1);
    EXPECT_EQ(payloadLines(flow.stack()),
              (QStringList{QStringLiteral("picture: shot"), QStringLiteral("text: Explain this")}));
}

} // namespace
} // namespace quorvel::test
