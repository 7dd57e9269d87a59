#include "review/result_view.h"
#include "panels/bundled_fonts.h"
#include "panels/controls/styled_button.h"
#include "panels/panel/floating_panel.h"
#include "panels/panel/tip_center.h"
#include "panels/typeface.h"
#include "review/countdown_bar.h"
#include "review/result_title.h"
#include "support/sim_desktop_test.h"

#include <QDir>
#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QTest>

namespace quorvel::test {
namespace {

QImage sampleIcon(QColor colour)
{
    QImage icon(64, 64, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(colour);
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(4, 4, 56, 56), 14, 14);
    return icon;
}

class ResultViewTest : public SimDesktopTest {
protected:
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
    int dismissals = 0;

    ResultView::Fields plain(const QString& title)
    {
        ResultView::Fields fields;
        fields.title = title;
        fields.onDismiss = [this] { ++dismissals; };
        return fields;
    }

    std::unique_ptr<FloatingPanel> show(ResultView::Fields fields, ColorScheme scheme = ColorScheme::light)
    {
        // Every named application has an icon; the title decides where it goes.
        const ResultView::Services services{desktop.scheduler(), tips, scheme,
                                            [](const QString&) { return sampleIcon(Qt::darkBlue); }};
        auto panel =
            std::make_unique<FloatingPanel>(desktop.screens(), scheme, new ResultView(std::move(fields), services));
        panel->placeAtCorner(PanelCorner::bottomRight, false);
        return panel;
    }
    static ResultView* viewOf(const FloatingPanel& panel) { return static_cast<ResultView*>(panel.content()); }
    static StyledButton* button(const FloatingPanel& panel, const QString& text)
    {
        for (auto* candidate : panel.findChildren<StyledButton*>())
            if (candidate->text() == text)
                return candidate;
        return nullptr;
    }
};

TEST_F(ResultViewTest, showsOutsideTextsAsPlainTextNeverAsMarkup)
{
    ResultView::Fields fields = plain(QStringLiteral("Pasted into <b>Evil</b>"));
    fields.message = QStringLiteral("<img src=x> <a href='https://x'>window</a>");
    fields.moves = {MoveChoice{QUuid::createUuid(), QStringLiteral("<i>Other</i>"), QImage(), nullptr}};
    const auto panel = show(std::move(fields));

    for (const QLabel* label : panel->findChildren<QLabel*>())
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
    const QStringList texts = [&] {
        QStringList all;
        for (const QLabel* label : panel->findChildren<QLabel*>())
            all.append(label->text());
        return all;
    }();
    EXPECT_TRUE(texts.contains(QStringLiteral("<img src=x> <a href='https://x'>window</a>")));
    EXPECT_TRUE(texts.contains(QStringLiteral("<i>Other</i>")));
    EXPECT_EQ(panel->findChild<ResultTitle*>()->text(), QStringLiteral("Pasted into <b>Evil</b>"));
}

TEST_F(ResultViewTest, aMessageWithoutLifetimeHasNoBarAndNeverClosesByItself)
{
    const auto panel = show(plain(QStringLiteral("Capture failed")));
    EXPECT_EQ(viewOf(*panel)->countdownBar(), nullptr);
    advance(60s);
    EXPECT_EQ(dismissals, 0);
}

TEST_F(ResultViewTest, theBarDismissesOnceAfterItsLifetimeAndLetsClicksThrough)
{
    int tries = 0;
    ResultView::Fields fields = plain(QStringLiteral("No speech heard"));
    fields.lifetime = 4.0;
    fields.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Try again"), [&] { ++tries; }}};
    const auto panel = show(std::move(fields));
    const CountdownBar* bar = viewOf(*panel)->countdownBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->geometry(), viewOf(*panel)->rect()) << "lies over the whole message";

    StyledButton* again = button(*panel, QStringLiteral("Try again"));
    ASSERT_NE(again, nullptr);
    QTest::mouseClick(again, Qt::LeftButton, {}, again->rect().center());
    EXPECT_EQ(tries, 1);

    advance(3900ms);
    EXPECT_EQ(dismissals, 0);
    advance(100ms);
    EXPECT_EQ(dismissals, 1);
    advance(10s);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(ResultViewTest, thePointerOverTheMessagePausesItsCountdown)
{
    ResultView::Fields fields = plain(QStringLiteral("Copied"));
    fields.lifetime = 4.0;
    const auto panel = show(std::move(fields));
    ResultView* view = viewOf(*panel);

    advance(3s);
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(view, &enter);
    advance(10s);
    EXPECT_EQ(dismissals, 0);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(view, &leave);
    advance(1050ms);
    EXPECT_EQ(dismissals, 1);
}

TEST_F(ResultViewTest, aProblemPutsItsActionNextToDismissAndDismissCloses)
{
    ResultView::Fields fields = plain(QStringLiteral("Allow Screen Recording"));
    fields.isProblem = true;
    int opened = 0;
    fields.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Open Settings"), [&] { ++opened; }}};
    const auto panel = show(std::move(fields));

    StyledButton* dismiss = button(*panel, QStringLiteral("Dismiss"));
    StyledButton* settings = button(*panel, QStringLiteral("Open Settings"));
    ASSERT_NE(dismiss, nullptr);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(dismiss->parentWidget(), settings->parentWidget()) << "one row";
    EXPECT_GT(settings->mapTo(panel.get(), QPoint()).y(),
              panel->findChild<ResultTitle*>()->mapTo(panel.get(), QPoint()).y());
    EXPECT_TRUE(std::holds_alternative<ActionButton>(settings->buttonStyle()));
    EXPECT_TRUE(std::holds_alternative<QuietButton>(dismiss->buttonStyle()));

    QTest::mouseClick(dismiss, Qt::LeftButton, {}, dismiss->rect().center());
    QTest::mouseClick(settings, Qt::LeftButton, {}, settings->rect().center());
    EXPECT_EQ(dismissals, 1);
    EXPECT_EQ(opened, 1);
}

TEST_F(ResultViewTest, theIconOfTheNamedApplicationGoesOnlyWhereItsNameOccurs)
{
    for (const auto& [title, app, icon] :
         {std::tuple{"Pasted into Agent", "Agent", true}, std::tuple{"Pasted into Agent", "Other", false},
          std::tuple{"Copied", "Agent", false}}) {
        ResultView::Fields fields = plain(QString::fromUtf8(title));
        fields.app = QString::fromUtf8(app);
        const auto panel = show(std::move(fields));
        EXPECT_EQ(panel->findChild<ResultTitle*>()->showsIcon(), icon) << title << " / " << app;
    }
}

TEST_F(ResultViewTest, aLongTitleShrinksToFourFifthsAndNoFurther)
{
    const auto shortOne = show(plain(QStringLiteral("Copied")));
    EXPECT_DOUBLE_EQ(shortOne->findChild<ResultTitle*>()->drawnSize(), 16);
    const auto longOne =
        show(plain(QStringLiteral("A title far too long to fit on one line of this small panel, really")));
    EXPECT_DOUBLE_EQ(longOne->findChild<ResultTitle*>()->drawnSize(), 16 * 0.8);
    EXPECT_EQ(viewOf(*longOne)->width(), ResultView::contentWidth + 32) << "the message keeps its width";
}

TEST_F(ResultViewTest, aTitleTooLongForOneLineWrapsWithoutCuttingTheAgentsName)
{
    const QString agent = QStringLiteral("Claude in Firefox ESR");
    for (const bool withIcon : {false, true}) {
        ResultView::Fields fields = plain(QStringLiteral("Pasted and sent to %1, with your question").arg(agent));
        fields.message = QStringLiteral("The text is on your clipboard.");
        if (withIcon)
            fields.app = agent;
        const auto panel = show(std::move(fields));
        const auto* title = panel->findChild<ResultTitle*>();
        ASSERT_EQ(title->showsIcon(), withIcon);
        EXPECT_DOUBLE_EQ(title->drawnSize(), 16 * 0.8);
        const QStringList lines = title->drawnLines();
        ASSERT_GE(lines.size(), 2) << lines.join(QLatin1Char('/')).toStdString();
        QString shown = lines.join(QLatin1Char(' '));
        shown.replace(QStringLiteral("   "), QStringLiteral(" ")); // the icon's place
        EXPECT_EQ(shown, title->text()) << "every word is shown whole";
        const QFontMetricsF metrics(serifFont(title->drawnSize()));
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), title->width() + 1) << line.toStdString();
        EXPECT_GE(title->height(), 2 * metrics.height()) << "the title is as tall as its lines";
        const auto* message = panel->findChild<QLabel*>();
        ASSERT_NE(message, nullptr);
        EXPECT_GE(message->mapTo(panel.get(), QPoint()).y(), title->mapTo(panel.get(), QPoint()).y() + title->height())
            << "the message stands below the title's last line";
    }
}

TEST_F(ResultViewTest, manyMovesFallBackToIconsAlone)
{
    ResultView::Fields few = plain(QStringLiteral("Pasted into Agent"));
    few.moves = {MoveChoice{QUuid::createUuid(), QStringLiteral("Other"), sampleIcon(Qt::darkGreen), nullptr}};
    EXPECT_EQ(viewOf(*show(std::move(few)))->moveArrangement(), MoveArrangement::labelAndNames);

    ResultView::Fields many = plain(QStringLiteral("Pasted into Agent"));
    for (int index = 0; index < 9; ++index)
        many.moves.append(MoveChoice{QUuid::createUuid(), QStringLiteral("Agent number %1").arg(index),
                                     sampleIcon(Qt::darkGreen), nullptr});
    const auto panel = show(std::move(many));
    EXPECT_EQ(viewOf(*panel)->moveArrangement(), MoveArrangement::iconsOnly);
    const auto buttons = panel->findChildren<StyledButton*>();
    const bool named = std::any_of(buttons.begin(), buttons.end(), [](StyledButton* button) {
        return button->accessibleName() == QLatin1String("Move to Agent number 0");
    });
    EXPECT_TRUE(named) << "each move button is still named for assistive technologies";
}

// Pictures for a person to look at: a success with a thumbnail, an icon and moves, and a
// problem, in both schemes.
TEST_F(ResultViewTest, savesPicturesOfASuccessAndAProblem)
{
    registerBundledFonts();
    const QDir folder(QStringLiteral(QUORVEL_SCREENSHOT_DIR));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));

    QImage shot(160, 120, QImage::Format_ARGB32);
    shot.fill(QColor(90, 140, 200));
    {
        QPainter painter(&shot);
        painter.fillRect(QRect(20, 20, 120, 30), QColor(250, 250, 250));
        painter.fillRect(QRect(20, 60, 80, 40), QColor(200, 72, 31));
    }

    for (const ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        ResultView::Fields success = plain(QStringLiteral("Pasted into Agent"));
        success.message = QStringLiteral("The screenshot is in the message box.");
        success.thumbnail = shot;
        success.app = QStringLiteral("Agent");
        success.lifetime = 4.0;
        success.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Undo"), nullptr}};
        success.moves = {
            MoveChoice{QUuid::createUuid(), QStringLiteral("Helper"), sampleIcon(Qt::darkGreen), nullptr},
            MoveChoice{QUuid::createUuid(), QStringLiteral("Writer"), sampleIcon(Qt::darkMagenta), nullptr}};

        ResultView::Fields problem = plain(QStringLiteral("Allow Screen Recording"));
        problem.message = QStringLiteral("Turn on Quorvel in Settings. You may need to reopen the app afterwards.");
        problem.isProblem = true;
        problem.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Open Settings"), nullptr}};

        const QString suffix = scheme == ColorScheme::light ? QStringLiteral("light") : QStringLiteral("dark");
        for (auto& [fields, name] : {std::pair{success, QStringLiteral("result_success_")},
                                     std::pair{problem, QStringLiteral("result_problem_")}}) {
            const auto panel = show(fields, scheme);
            advance(1s); // the bar has shrunk by a quarter
            const QImage picture = panel->grab().toImage();
            if (fields.lifetime) {
                // A quarter of the time has run: the bar covers the left three quarters only.
                const int y = picture.height() - 2;
                EXPECT_NE(picture.pixelColor(picture.width() / 10, y), picture.pixelColor(picture.width() * 9 / 10, y));
                EXPECT_EQ(picture.pixelColor(picture.width() / 10, y), picture.pixelColor(picture.width() * 6 / 10, y));
            }
            EXPECT_TRUE(picture.save(folder.filePath(name + suffix + QStringLiteral(".png"))));
        }
    }
}

} // namespace
} // namespace quorvel::test
