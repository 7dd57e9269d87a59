// The listening panel through its model: the hint and the heard words, the finish button
// only for dictation, and pictures of it in both looks.

#include "input/mic_level.h"
#include "panels/bundled_fonts.h"
#include "panels/panel/floating_panel.h"
#include "panels/voice_waveform.h"
#include "review/listening/listening_model.h"
#include "review/listening/listening_view.h"
#include "support/sim_desktop_test.h"

#include <QAbstractButton>
#include <QDir>
#include <QTest>

namespace quorvel::test {
namespace {

const QString dictationHint =
    QStringLiteral("Speak now. Press the key again, or click Done, to finish. The message stays unsent.");

class ListeningPanelTest : public SimDesktopTest {
protected:
    ListeningView* makeView(std::optional<QString> doneTitle, ColorScheme scheme = ColorScheme::light)
    {
        auto* view = new ListeningView(ListeningView::Fields{&model, QStringLiteral("Dictating"), std::move(doneTitle),
                                                             [this] { ++dones; }, [this] { ++cancels; }},
                                       level, scheme);
        panel = std::make_unique<FloatingPanel>(desktop.screens(), scheme, view);
        return view;
    }

    ListeningModel model{dictationHint};
    MicLevel level;
    std::unique_ptr<FloatingPanel> panel;
    int dones = 0;
    int cancels = 0;
};

TEST_F(ListeningPanelTest, showsTheHintDimmedUntilWordsArriveAndWhenTheyAreGone)
{
    ListeningCard* card = makeView(QStringLiteral("Done"))->card();
    const QColor hintColor = card->textColor();
    EXPECT_EQ(card->shownText(), dictationHint);
    EXPECT_EQ(hintColor, QColor::fromRgb(101, 89, 74));

    model.setHeard(QStringLiteral("Please look at the chart"));
    EXPECT_EQ(card->shownText(), QStringLiteral("Please look at the chart"));
    EXPECT_EQ(card->textColor(), QColor::fromRgb(43, 35, 27));

    model.setHeard(QString());
    EXPECT_EQ(card->shownText(), dictationHint);
    EXPECT_EQ(card->textColor(), hintColor);
}

TEST_F(ListeningPanelTest, aLongDictationKeepsItsWidthAndGrowsDownwards)
{
    ListeningCard* card = makeView(QStringLiteral("Done"))->card();
    model.setHeard(QStringLiteral("short"));
    const QSize oneLine = card->sizeHint();
    model.setHeard(QStringLiteral("and then a long dictation goes on ").repeated(12));
    const QSize many = card->sizeHint();
    EXPECT_EQ(oneLine.width(), ListeningCard::width);
    EXPECT_EQ(many.width(), ListeningCard::width);
    EXPECT_GT(many.height(), oneLine.height() * 4);
}

TEST_F(ListeningPanelTest, returnFinishesOnlyWithAFinishButtonAndEscapeCancels)
{
    struct Case {
        std::optional<QString> doneTitle;
        int donesAfterReturn;
    };
    for (const Case& testCase : {Case{QStringLiteral("Done"), 1}, Case{std::nullopt, 0}}) {
        dones = cancels = 0;
        ListeningView* view = makeView(testCase.doneTitle);
        EXPECT_EQ(view->doneButton() != nullptr, testCase.doneTitle.has_value());
        QTest::keyClick(view, Qt::Key_Return);
        EXPECT_EQ(dones, testCase.donesAfterReturn);
        QTest::keyClick(view, Qt::Key_Escape);
        EXPECT_EQ(cancels, 1);
        view->closeButton()->click();
        EXPECT_EQ(cancels, 2);
        EXPECT_EQ(view->closeButton()->accessibleName(), QStringLiteral("Cancel"));
    }
}

// Pictures for a person to look at: the hint of a dictation with a quiet meter, and heard
// words of a command listening with a loud one, in both looks.
TEST_F(ListeningPanelTest, savesPicturesInBothLooks)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    for (int index = 0; index < MicLevel::historyLength; ++index)
        level.push(float(0.5 + 0.5 * std::sin(index * 0.7)));
    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const QString look = scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        model.setHeard(QString());
        makeView(QStringLiteral("Done"), scheme);
        panel->refit();
        EXPECT_TRUE(panel->grab().toImage().save(
            folder.filePath(QStringLiteral("listening_hint_") + look + QStringLiteral(".png"))));

        model.setHeard(QStringLiteral("Take a screenshot of the chart and ask why the numbers dropped in March, "
                                      "then compare them with last year"));
        auto* view = new ListeningView(
            ListeningView::Fields{&model, QStringLiteral("Say a command"), std::nullopt, [] {}, [] {}}, level, scheme);
        panel = std::make_unique<FloatingPanel>(desktop.screens(), scheme, view);
        panel->refit();
        EXPECT_TRUE(panel->grab().toImage().save(
            folder.filePath(QStringLiteral("listening_words_") + look + QStringLiteral(".png"))));
    }
}

} // namespace
} // namespace quorvel::test
