#include "flow/text_area_starter.h"
#include "capture/text/line_readings.h"
#include "capture/text/text_recognition.h"
#include "capture_starter_fixture.h"
#include "platform/background_queue.h"
#include "platform/key_codes.h"
#include "platform/pasteboard.h"
#include "platform/sim/sim_text_recognizer.h"

#include <QThreadPool>

namespace quorvel::test {
namespace {

const QRectF wordsArea(200, 400, 300, 200); // over the editor's window

RecognizedLine wordsLine(const QString& text)
{
    return RecognizedLine{text, 0.95f, QRectF(0.1, 0.4, 0.8, 0.2), {}};
}

// The text starter beside the screenshot starter, opening the selector through it; the
// after-capture bar is a step of its own.
class TextAreaStarterTest : public CaptureStarterTest {
protected:
    TextAreaStarterTest()
    {
        textStarter.connectTo(connected);
        flow.setStarters(connected);
        flow.routeSteps().showAfterCaptureBar = [this](const Payload& payload, auto, const auto&) {
            delivered = payload;
            calls << QStringLiteral("showAfterCaptureBar");
        };
    }

    QString deliveredText() const
    {
        const auto* text = delivered ? std::get_if<Payload::Text>(&delivered->value()) : nullptr;
        return text ? text->text : QString();
    }

    TextAreaStarter textStarter{
        TextAreaServices{flow, desktop, selector, freeze, context,
                         [this](SelectorOpening opening) { starter.openSelector(std::move(opening)); }}};
};

TEST_F(TextAreaStarterTest, opensTheSelectorForAnAreaAndLeavesABusyOneAlone)
{
    // A running recording does not stop a text capture.
    flow.setRecorder(kept<AreaRecorder>());
    desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::denied);
    runAction(AppAction::textFromArea);
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Allow Screen Recording"));
    EXPECT_FALSE(selector.isOpen());

    desktop.privacy().setStatus(Permissions::Pane::screen, Permissions::Status::granted);
    runAction(AppAction::textFromArea);
    EXPECT_EQ(resultView(), nullptr) << "leftover panels are closed";
    ASSERT_TRUE(selector.isOpen());
    EXPECT_FALSE(selector.inWindowMode());
    EXPECT_FALSE(selector.markupHint);
    EXPECT_FALSE(selector.soundPicker);
    EXPECT_TRUE(selector.onWindow) << "the user may still switch to a window";
    backgroundPool().waitForDone();
    EXPECT_EQ(desktop.textReader().warmedReaders(), areaReaders())
        << "the recogniser loads for the reading while the user drags";

    selector.toggleWindowMode();
    runAction(AppAction::textFromArea);
    EXPECT_TRUE(selector.inWindowMode()) << "a second press leaves the open selector alone";
    selector.cancel();
    settle();
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(TextAreaStarterTest, theWordsOfTheAreaGoWhereTheReleaseSends)
{
    struct Case {
        const char* name;
        QList<RecognizedLine> lines;
        std::optional<QString> failure; // of the recogniser
        quint64 flags;
        QStringList calls;
        QString text; // what was handed on
        std::optional<std::pair<QString, QString>> panel; // title, message
    };
    const QString words = QStringLiteral("Meet at noon");
    const auto noText = std::pair{QStringLiteral("No text found"), QStringLiteral("There were no words in that area.")};
    const QString broken = QStringLiteral("The recogniser ran out of memory.");
    const QStringList toTheBar{QStringLiteral("showAfterCaptureBar")};
    const QList<Case> cases = {
        {"plain: the trimmed words, to the after-capture bar",
         {wordsLine(QStringLiteral("  Meet at noon \n"))},
         {},
         0,
         toTheBar,
         words,
         {}},
        {"Shift does nothing for text", {wordsLine(words)}, {}, keyFlag::shift, toTheBar, words, {}},
        {"Control copies only, without the bar",
         {wordsLine(words)},
         {},
         keyFlag::control,
         {QStringLiteral("copied")},
         words,
         {}},
        {"white space only: no text found", {wordsLine(QStringLiteral("   \t  "))}, {}, 0, {}, {}, noText},
        {"the recogniser fails: capture failed with its words",
         {},
         broken,
         0,
         {},
         {},
         std::pair{QStringLiteral("Capture failed"), broken}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calls.clear();
        delivered.reset();
        flow.closeResult();
        desktop.textReader().setLinesOfAnyPicture(c.lines);
        desktop.textReader().setFailure(c.failure);

        runAction(AppAction::textFromArea, kept<PaletteModel>());
        ASSERT_TRUE(selector.isOpen());
        dragArea(wordsArea, c.flags);
        settle();
        // The next selection starts before the text is in and clears the selector's flags.
        selector.prepare();
        ASSERT_TRUE(waitForCall());
        EXPECT_EQ(calls, c.calls);
        EXPECT_EQ(deliveredText(), c.text);
        EXPECT_FALSE(flow.routing().afterModel) << "taken by the bar, or dropped by a copy or a message";
        EXPECT_EQ(flow.routing().afterRect, wordsArea);
        if (c.panel) {
            ASSERT_TRUE(resultView());
            EXPECT_EQ(resultView()->fields().title, c.panel->first);
            EXPECT_EQ(resultView()->fields().message, c.panel->second);
        }
        if (c.flags & keyFlag::control) {
            EXPECT_EQ(desktop.pasteboard().data(Pasteboard::textType), words.toUtf8());
        }
    }
}

TEST_F(TextAreaStarterTest, withoutTheBarTheWordsArePastedAndTheFlippedSendFollowsThem)
{
    desktop.textReader().setLinesOfAnyPicture({wordsLine(QStringLiteral("Ship it"))});
    runAction(AppAction::textFromArea);
    selector.optionChanged(true);
    selector.optionChanged(false);
    dragArea(wordsArea);
    settle();
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send off)")});
    EXPECT_EQ(deliveredText(), QStringLiteral("Ship it"));
    EXPECT_FALSE(flow.routing().flight) << "text has no flight";
}

TEST_F(TextAreaStarterTest, theAreaIsReadAtFullSizeWhateverSizePicturesAreSentAt)
{
    preferences.setImageQuality(ImageQuality::balanced);
    desktop.textReader().setLinesOfAnyPicture({wordsLine(QStringLiteral("Fine print"))});
    runAction(AppAction::textFromArea);
    dragArea(QRectF(100, 50, 1200, 800));
    settle();
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(desktop.textReader().lastPicture().size(), QSize(2400, 1600))
        << "balanced pictures are at most 2000 pixels long";
    EXPECT_EQ(deliveredText(), QStringLiteral("Fine print"));
}

TEST_F(TextAreaStarterTest, aPickedWindowIsReadAndAGoneOneFails)
{
    desktop.textReader().setLinesOfAnyPicture({wordsLine(QStringLiteral("notes"))});
    runAction(AppAction::textFromArea);
    const auto onWindow = selector.onWindow;
    ASSERT_TRUE(onWindow);
    selector.cancel();
    settle();
    onWindow(editorWindow.number, QRectF());
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(calls, QStringList{QStringLiteral("handOff(Claude, send on)")});
    EXPECT_EQ(deliveredText(), QStringLiteral("notes"));
    EXPECT_EQ(desktop.textReader().lastPicture().size(), QSize(1200, 800)) << "the window alone";
    EXPECT_FALSE(flow.routing().afterRect) << "a window sets no area";

    calls.clear();
    onWindow(4242, QRectF(0, 0, 100, 100));
    ASSERT_TRUE(waitForCall());
    ASSERT_TRUE(resultView());
    EXPECT_EQ(resultView()->fields().title, QStringLiteral("Capture failed"));
    EXPECT_EQ(resultView()->fields().message, message(CaptureError::noWindow));
    EXPECT_TRUE(calls.isEmpty());
}

TEST_F(TextAreaStarterTest, theFrozenAreaIsReadWhileItIsDraggedAndNotAgainAtTheRelease)
{
    // Without a compositor the selector freezes the screens and shows their pictures.
    desktop.screenPictures().setShowsTranslucency(false);
    const QString words = QStringLiteral("Meet at noon");
    desktop.textReader().setLinesOfAnyPicture({wordsLine(words)});
    const QRectF passedOver(200, 400, 120, 80);
    desktop.textReader().setLines((passedOver.size() * 2).toSize(), {wordsLine(QStringLiteral("Mee"))});

    runAction(AppAction::textFromArea, kept<PaletteModel>());
    ASSERT_TRUE(waitUntil([this] { return !selector.overlays().isEmpty(); }));
    selector.beginDrag(wordsArea.topLeft());
    selector.continueDrag(passedOver.bottomRight());
    selector.continueDrag(wordsArea.bottomRight());
    const QSize finalPicture = (wordsArea.size() * 2).toSize(); // the screen's scale is 2
    ASSERT_TRUE(waitUntil([this, finalPicture] { return desktop.textReader().lastPicture().size() == finalPicture; }))
        << "the area is read while the button is still down";
    const int readWhileDragging = desktop.textReader().recognitionCount();
    selector.endDrag();
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(desktop.textReader().recognitionCount(), readWhileDragging) << "nothing is left to read at the release";
    EXPECT_EQ(deliveredText(), words) << "the chosen area's words, not those of an area passed over";

    // A cold reading of the same area, where nothing could be read while dragging.
    calls.clear();
    delivered.reset();
    desktop.screenPictures().setShowsTranslucency(true);
    runAction(AppAction::textFromArea, kept<PaletteModel>());
    dragArea(wordsArea);
    ASSERT_TRUE(waitForCall());
    EXPECT_EQ(deliveredText(), words);
    EXPECT_EQ(desktop.textReader().recognitionCount(), readWhileDragging + 1);
}

TEST_F(TextAreaStarterTest, cancellingDropsTheAfterCaptureBarAndReadsNothing)
{
    runAction(AppAction::textFromArea, kept<PaletteModel>());
    selector.cancel();
    settle();
    EXPECT_FALSE(flow.routing().afterModel);
    EXPECT_EQ(desktop.textReader().recognitionCount(), 0);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_EQ(resultView(), nullptr);
}

TEST_F(TextAreaStarterTest, aCaptureThatIsNoPictureIsDroppedWithoutAWord)
{
    LineReadings readings;
    const auto result = TextAreaStarter::readCapturedText(
        [] { return CaptureResult<Payload>(Payload(Payload::Text{QStringLiteral("not a picture")})); },
        desktop.textRecognizer(), readings);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(result));
    EXPECT_EQ(desktop.textReader().recognitionCount(), 0);

    const auto broken = TextAreaStarter::readCapturedText(
        [] {
            return CaptureResult<Payload>(Payload(Payload::Image{QByteArray("no png"), QSizeF(10, 10), {}}));
        },
        desktop.textRecognizer(), readings);
    ASSERT_TRUE(std::holds_alternative<TextReadingFailure>(broken));
    EXPECT_EQ(std::get<TextReadingFailure>(broken).reason, TextReadingFailure::Reason::encodingFailed);
}

} // namespace
} // namespace quorvel::test
