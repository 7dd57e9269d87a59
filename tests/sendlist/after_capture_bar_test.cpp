#include "palette_fixture.h"
#include "panels/dropdown/dropdown_list.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/tip_center.h"
#include "sendlist/bar/after_capture_view.h"
#include "sendlist/bar/bar_dropdown.h"
#include "sendlist/bar/bar_lists.h"

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QPainter>

namespace quorvel::test {
namespace {

QList<Prompt> promptsNamed(int count)
{
    QList<Prompt> prompts;
    for (int i = 1; i <= count; ++i)
        prompts.append(
            {QUuid::createUuid(), QStringLiteral("Prompt %1").arg(i), QStringLiteral("Text %1").arg(i), std::nullopt});
    return prompts;
}

TEST(AfterChoiceTest, readsExactlyItsSixRawValues)
{
    for (const AfterChoice choice : {AfterChoice::send, AfterChoice::markUp, AfterChoice::voice, AfterChoice::stack,
                                     AfterChoice::copy, AfterChoice::cancel})
        EXPECT_EQ(afterChoiceFromRaw(rawValue(choice)), choice);
    EXPECT_EQ(rawValue(AfterChoice::markUp), QStringLiteral("markup"));
    for (const char* other : {"Send", "markUp", "mark up", "", "stack "})
        EXPECT_EQ(afterChoiceFromRaw(QString::fromLatin1(other)), std::nullopt) << other;
}

TEST(BarContentTest, sendTipFollowsTheSettingAndTheWaitingItems)
{
    const struct {
        AfterPaste afterPaste;
        int stack;
        const char* tip;
    } cases[] = {
        {AfterPaste::pasteAndSend, 2, "Paste everything into one message and press Enter, so it goes straight away."},
        {AfterPaste::pasteAndSend, 0,
         "Paste it into the agent's message box and press Enter, so it goes straight away."},
        {AfterPaste::pasteOnly, 1, "Paste everything into one message. It isn't sent: you press Enter."},
        {AfterPaste::choose, 1, "Paste everything into one message. It isn't sent: you press Enter."},
        {AfterPaste::choose, 0,
         "Paste it into the agent's message box. It isn't sent: you add your question and press Enter."},
    };
    for (const auto& example : cases)
        EXPECT_EQ(barSendTip(example.afterPaste, example.stack), QString::fromUtf8(example.tip)) << example.stack;
}

TEST(BarContentTest, promptHintAndSummaryLine)
{
    EXPECT_EQ(barPromptHintKey(12), QStringLiteral("1\u20139"));
    EXPECT_EQ(barPromptHintKey(3), QStringLiteral("1\u20133"));
    EXPECT_EQ(barSummaryLine(QStringLiteral("one\ntwo\nthree")), QStringLiteral("one two three"));
    EXPECT_EQ(barSummaryLine(QString(1000, QLatin1Char('x'))).size(), 300);
}

TEST(BarContentTest, aSaveOutcomeStaysForTheBarsLife)
{
    WorkflowSaveState full;
    EXPECT_TRUE(full.showsButton());
    full.record(false, 9);
    EXPECT_FALSE(full.showsButton());
    EXPECT_EQ(full.text(), QStringLiteral("You have nine workflows already."));

    WorkflowSaveState saved;
    saved.record(true, 3);
    EXPECT_EQ(saved.text(), QStringLiteral("Saved as workflow 3"));
}

class AfterCaptureBarTest : public PaletteTest {
protected:
    AfterCaptureBarTest() { startAgents(); }

    // The index of the first stop of this kind.
    static int stopOf(const PaletteModel& model, PaletteStop::Kind kind)
    {
        for (int index = 0; index < model.stops().size(); ++index)
            if (model.stops().at(index).kind == kind)
                return index;
        return -1;
    }

    std::unique_ptr<FloatingPanel> show(AfterCaptureView::Fields fields, ColorScheme scheme = ColorScheme::light)
    {
        if (!fields.onChoice)
            fields.onChoice = [this](AfterChoice choice) { choices.append(choice); };
        auto panel = std::make_unique<FloatingPanel>(
            desktop.screens(), scheme,
            new AfterCaptureView(std::move(fields), {preferences, list, desktop.screens(), tips, scheme}));
        panel->centerOnScreen(false);
        return panel;
    }

    static AfterCaptureView* viewOf(const FloatingPanel& panel)
    {
        return static_cast<AfterCaptureView*>(panel.content());
    }

    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    DropdownList list{desktop.screens(), desktop.scheduler(), desktop.inputMonitor(),
                      [] { return ColorScheme::light; }};
    QList<AfterChoice> choices;
};

TEST_F(AfterCaptureBarTest, sendTitleAndSectionsFollowTheStopAndTheWaitingItems)
{
    preferences.setPrompts(promptsNamed(3));
    const struct {
        const char* name;
        PaletteStop::Kind stop;
        int stack;
        const char* title;
        BarSections sections;
    } cases[] = {
        {"agent", PaletteStop::Kind::agent, 0, "Send", {true, true, true, true, true}},
        {"agent with two waiting", PaletteStop::Kind::agent, 2, "Send all 3", {true, true, true, true, true}},
        {"folder", PaletteStop::Kind::folder, 0, "Save", {true, true, true, false, true}},
        {"clipboard with items waiting", PaletteStop::Kind::clipboard, 2, "Copy", {true, false, false, false, false}},
    };
    chooserAnswer = true;
    saveFolder.chooseFolder(false, [](bool) {});
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        const auto model = make(std::nullopt, example.stack);
        model->setStopIndex(stopOf(*model, example.stop));
        const auto panel = show({model, QImage(40, 30, QImage::Format_RGB32), std::nullopt, true, {}, {}, 56});
        EXPECT_EQ(viewOf(*panel)->sendTitle(), QString::fromUtf8(example.title));
        EXPECT_EQ(viewOf(*panel)->sections(), example.sections);
        EXPECT_EQ(bool(viewOf(*panel)->choiceButton(AfterChoice::copy)), example.sections.copyOnly);
        EXPECT_EQ(bool(viewOf(*panel)->promptDropdown()), example.sections.promptRow);
    }
}

TEST_F(AfterCaptureBarTest, withNothingToAddThereIsNoMiddleSection)
{
    preferences.setClipboardOnly(true); // no prompts, no voice, no stacking
    const auto model = make();
    const auto panel = show({model, std::nullopt, std::nullopt, false, {}, {}, 56});
    const BarSections sections = viewOf(*panel)->sections();
    EXPECT_FALSE(sections.captureRow);
    EXPECT_FALSE(sections.middle);
    EXPECT_FALSE(sections.addRow || sections.promptRow);
}

TEST_F(AfterCaptureBarTest, everyButtonReportsItsChoiceAndTheBarStays)
{
    preferences.setPrompts(promptsNamed(2));
    const auto model = make();
    const auto panel = show({model, QImage(40, 30, QImage::Format_RGB32), std::nullopt, true, {}, {}, 56});
    const QList<AfterChoice> all{AfterChoice::markUp, AfterChoice::voice, AfterChoice::stack,
                                 AfterChoice::copy,   AfterChoice::send,  AfterChoice::cancel};
    for (const AfterChoice choice : all) {
        QAbstractButton* button = viewOf(*panel)->choiceButton(choice);
        ASSERT_TRUE(button) << rawValue(choice).toStdString();
        button->click();
    }
    EXPECT_EQ(choices, all);
    EXPECT_TRUE(panel->isVisible());
}

TEST_F(AfterCaptureBarTest, theTipsAndTitleFollowTheModelAtOnce)
{
    const auto model = make(std::nullopt, 1);
    const auto panel = show({model, std::nullopt, QStringLiteral("The recording"), false, {}, {}, 56});
    EXPECT_EQ(viewOf(*panel)->sendTitle(), QStringLiteral("Send all 2"));
    model->setStopIndex(stopOf(*model, PaletteStop::Kind::clipboard));
    EXPECT_EQ(viewOf(*panel)->choiceButton(AfterChoice::send)->accessibleName(), QStringLiteral("Copy"));
    EXPECT_FALSE(viewOf(*panel)->choiceButton(AfterChoice::copy));
}

TEST_F(AfterCaptureBarTest, aLongSummaryShowsTwoLinesEndingInAnEllipsis)
{
    const auto model = make();
    QString summary = QStringLiteral("first line\nsecond line ");
    while (summary.size() < 1000)
        summary += QStringLiteral("more words ");
    const auto panel = show({model, std::nullopt, summary, false, {}, {}, 56});
    const QList<QLabel*> labels = viewOf(*panel)->findChildren<QLabel*>();
    const auto shown = std::find_if(labels.cbegin(), labels.cend(), [](const QLabel* label) {
        return label->text().startsWith(QStringLiteral("first line second line"));
    });
    ASSERT_NE(shown, labels.cend());
    const QStringList lines = (*shown)->text().split(QLatin1Char('\n'));
    EXPECT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines.last().endsWith(QChar(0x2026)));
}

TEST_F(AfterCaptureBarTest, theButtonRowShowsEveryButtonWholeWithTheLongestSendTitle)
{
    // "Send all 3" beside "Save as workflow" and "Copy only" is wider than the bar in a
    // wide system font; the bar grows rather than cut a label.
    const auto model = make(std::nullopt, 2);
    const auto panel =
        show({model, std::nullopt, QStringLiteral("The recording"), false, {}, [] { return std::nullopt; }, 56});
    ASSERT_EQ(viewOf(*panel)->sendTitle(), QStringLiteral("Send all 3"));
    const QList<QAbstractButton*> row = {viewOf(*panel)->saveButton(), viewOf(*panel)->choiceButton(AfterChoice::copy),
                                         viewOf(*panel)->choiceButton(AfterChoice::send)};
    for (const QAbstractButton* button : row) {
        ASSERT_TRUE(button);
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->accessibleName().toStdString();
    }
    EXPECT_GE(viewOf(*panel)->width(), AfterCaptureView::cardWidth);
}

TEST_F(AfterCaptureBarTest, savingShowsItsOutcomeInPlaceOfTheButton)
{
    const struct {
        const char* name;
        bool saves;
        const char* text;
    } cases[] = {
        {"full", false, "You have nine workflows already."},
        {"saved", true, "Saved as workflow 3"},
    };
    for (const auto& example : cases) {
        SCOPED_TRACE(example.name);
        const auto model = make();
        int saves = 0;
        auto onSave = [&]() -> std::optional<CustomAction> {
            ++saves;
            if (!example.saves)
                return std::nullopt;
            QList<CustomAction> stored;
            for (int i = 0; i < 3; ++i) {
                CustomAction workflow;
                workflow.id = QUuid::createUuid();
                stored.append(workflow);
            }
            preferences.setCustomActions(stored);
            return stored.last();
        };
        const auto panel = show({model, std::nullopt, std::nullopt, false, {}, onSave, 56});
        ASSERT_TRUE(viewOf(*panel)->saveButton());
        viewOf(*panel)->saveButton()->click();
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(saves, 1);
        EXPECT_FALSE(viewOf(*panel)->saveButton());
        EXPECT_EQ(viewOf(*panel)->saveState().text(), QString::fromUtf8(example.text));
        // A later change of the model keeps the outcome.
        model->setStopIndex(1);
        EXPECT_FALSE(viewOf(*panel)->saveButton());
        EXPECT_TRUE(choices.isEmpty()) << "saving reports no choice";
    }
}

TEST_F(AfterCaptureBarTest, promptListHasARowPerPromptAndSetsTheQuestion)
{
    preferences.setPrompts(promptsNamed(12));
    const auto model = make();
    BarDropdownFace face = promptFace(*model);
    EXPECT_EQ(face.title, QStringLiteral("No prompt"));
    EXPECT_FALSE(face.lit);
    EXPECT_EQ(face.number, std::nullopt);

    // "No prompt", then a row for every prompt the model offers: the first nine that count.
    QList<BarListRow> rows = promptRows(*model);
    ASSERT_EQ(rows.size(), model->promptTitles().size() + 1);
    EXPECT_TRUE(rows.first().checked);
    EXPECT_EQ(rows.last().title, QStringLiteral("9   Prompt 9"));

    rows.at(3).action();
    EXPECT_EQ(model->question(), 2);
    face = promptFace(*model);
    EXPECT_EQ(face.number, 3);
    EXPECT_TRUE(face.lit);
    EXPECT_EQ(face.title, QStringLiteral("Prompt 3"));
    rows = promptRows(*model);
    EXPECT_TRUE(rows.at(3).checked);
    EXPECT_FALSE(rows.first().checked);

    rows.at(3).action(); // choosing the picked one again keeps it
    EXPECT_EQ(model->question(), 2);
    rows.first().action();
    EXPECT_EQ(model->question(), std::nullopt);
}

TEST_F(AfterCaptureBarTest, destinationListPicksAStopAndClosesFirst)
{
    const auto model = make();
    const QList<BarListRow> rows = destinationRows(*model);
    ASSERT_EQ(rows.size(), model->stops().size());
    EXPECT_TRUE(rows.first().checked);
    EXPECT_EQ(destinationFace(*model).title, rows.first().title);

    // Not on screen: the list opens beside the pointer.
    desktop.displays().setMouseLocation(QPointF(700, 500));
    openBarList(list, rows, std::nullopt, nullptr, desktop.screens().mouseLocation());
    ASSERT_TRUE(list.isOpen());
    const QRectF frame = list.openPanel()->frame();
    EXPECT_NEAR(frame.left(), 700, 1);
    EXPECT_LT(frame.top(), 500);
    EXPECT_EQ(list.openModel()->selected(), 0);

    const int clipboard = stopOf(*model, PaletteStop::Kind::clipboard);
    list.choose(clipboard);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(model->stopIndex(), clipboard);
    EXPECT_EQ(destinationFace(*model).title, rows.at(clipboard).title);

    // A stop that no entry stands for: the model's own title, no picture, no row checked.
    model->setStopIndex(99);
    const BarDropdownFace fallback = destinationFace(*model);
    EXPECT_EQ(fallback.title, model->destinationTitle());
    EXPECT_TRUE(fallback.icon.isNull() && fallback.symbol.isEmpty());
    const QList<BarListRow> unchecked = destinationRows(*model);
    EXPECT_TRUE(std::none_of(unchecked.cbegin(), unchecked.cend(), [](const BarListRow& row) { return row.checked; }));

    // With no rows, opening only closes the list that was open.
    openBarList(list, rows, std::nullopt, nullptr, QPointF(10, 10));
    ASSERT_TRUE(list.isOpen());
    openBarList(list, {}, std::nullopt, nullptr, QPointF(10, 10));
    EXPECT_FALSE(list.isOpen());
}

TEST_F(AfterCaptureBarTest, pickingTheFolderWithoutOneAsksAfterTheListClosed)
{
    const auto model = make();
    const int folder = stopOf(*model, PaletteStop::Kind::folder);
    openBarList(list, destinationRows(*model), std::nullopt, nullptr, QPointF(10, 10));
    chooserAnswer = false;
    list.choose(folder);
    EXPECT_FALSE(list.isOpen());
    EXPECT_EQ(chooserOpened, 1);
    EXPECT_NE(model->stopIndex(), folder) << "no folder was chosen";
}

TEST_F(AfterCaptureBarTest, picturesOfTheBar)
{
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    preferences.setPrompts(promptsNamed(4));
    QImage capture(640, 400, QImage::Format_RGB32);
    capture.fill(QColor(70, 110, 160));
    {
        QPainter painter(&capture);
        painter.fillRect(QRect(40, 40, 300, 40), QColor(240, 240, 240));
        painter.fillRect(QRect(40, 110, 520, 220), QColor(250, 250, 250));
    }
    const struct {
        const char* name;
        std::optional<QImage> thumbnail;
        std::optional<QString> summary;
        bool canMarkUp;
        int stack;
    } kinds[] = {
        {"picture", capture, std::nullopt, true, 0},
        {"text", std::nullopt,
         QStringLiteral("The release notes say the importer now keeps the original file names,\nand that "
                        "large folders load in the background while the list stays usable."),
         false, 0},
        {"recording", std::nullopt, QStringLiteral("The recording"), false, 2},
    };
    for (const auto& kind : kinds) {
        for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            const auto model = make(std::nullopt, kind.stack);
            if (kind.canMarkUp)
                model->toggleQuestion(1);
            const auto panel = show(
                {model, kind.thumbnail, kind.summary, kind.canMarkUp, {}, [] { return std::nullopt; }, 56}, scheme);
            const QString name =
                QStringLiteral("after_bar_%1_%2.png")
                    .arg(QString::fromLatin1(kind.name),
                         scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark"));
            EXPECT_TRUE(panel->grab().toImage().save(folder.filePath(name)));
        }
    }
}

} // namespace
} // namespace quorvel::test
