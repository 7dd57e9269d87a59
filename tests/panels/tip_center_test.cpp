#include "panels/panel/tip_center.h"
#include "model/localized_text.h"
#include "panels/paint.h"
#include "panels/panel/panel_geometry.h"
#include "panels/panel/window_marks.h"
#include "support/sim_desktop_test.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace quorvel::test {
namespace {

class TipCenterTest : public SimDesktopTest {
protected:
    TipCenterTest()
    {
        for (QPushButton* control : {&playButton, &closeButton}) {
            control->resize(80, 30);
            control->show();
        }
        tip(&playButton, QStringLiteral("Play or pause. Space does the same."), center);
        tip(&closeButton, QStringLiteral("Close"), center);
        desktop.displays().setMouseLocation({400, 500});
    }
    ~TipCenterTest() override { Translations::install({}); }

    static void enter(QWidget& control)
    {
        QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(&control, &event);
    }
    static void leave(QWidget& control)
    {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(&control, &event);
    }
    // The tip's frame in points, origin at the bottom left of the main screen.
    QRectF tipFrame() const { return fromQtGlobal(QRectF(center.panel()->geometry()), desktop.screens()); }
    QString tipText() const { return center.panel()->accessibleName(); }

    ColorScheme scheme = ColorScheme::light;
    TipCenter center{desktop.scheduler(), desktop.screens(), [this] { return scheme; }};
    QPushButton playButton{QStringLiteral("Play")};
    QPushButton closeButton{QStringLiteral("×")};
};

TEST_F(TipCenterTest, comesUpBesideThePointerAfterTheRest)
{
    enter(playButton);
    advance(599ms);
    EXPECT_EQ(center.panel(), nullptr);
    advance(1ms);
    ASSERT_NE(center.panel(), nullptr);
    EXPECT_TRUE(center.panel()->isVisible());
    EXPECT_EQ(tipText(), QStringLiteral("Play or pause. Space does the same."));
    const QRectF frame = tipFrame();
    EXPECT_EQ(frame.topLeft(), QPointF(412, 500 - frame.height() - 16));
    EXPECT_TRUE(notCapturedWindows().contains(center.panel()));
    EXPECT_EQ(windowLevel(center.panel()), WindowLevel::tooltip);
}

TEST_F(TipCenterTest, leavingWithinTheRestShowsNothing)
{
    enter(playButton);
    advance(300ms);
    leave(playButton);
    advance(2s);
    EXPECT_EQ(center.panel(), nullptr);
    EXPECT_FALSE(center.owner());
}

TEST_F(TipCenterTest, movingToAnotherControlHandsTheTipOver)
{
    enter(playButton);
    advance(1s);
    QWidget* playTip = center.panel();
    ASSERT_NE(playTip, nullptr);

    enter(closeButton);
    EXPECT_EQ(center.panel(), nullptr); // the first tip went away at once
    leave(playButton); // arrives late: the close button owns the tip now
    advance(600ms);
    ASSERT_NE(center.panel(), nullptr);
    EXPECT_EQ(tipText(), QStringLiteral("Close"));
    // Only one tip window exists.
    EXPECT_EQ(notCapturedWindows(), QList<QWidget*>{center.panel()});
}

TEST_F(TipCenterTest, clickingOrHidingTheControlTakesItsTipAway)
{
    QSignalSpy clicks(&playButton, &QPushButton::clicked);
    enter(playButton);
    advance(1s);
    QTest::mouseClick(&playButton, Qt::LeftButton);
    EXPECT_EQ(center.panel(), nullptr);
    EXPECT_EQ(clicks.count(), 1); // the click still reached the control

    enter(playButton);
    advance(200ms);
    playButton.hide(); // while the tip is still pending
    advance(1s);
    EXPECT_EQ(center.panel(), nullptr);

    {
        QPushButton shortLived(QStringLiteral("Retry"));
        tip(&shortLived, QStringLiteral("Try again"), center);
        shortLived.show();
        enter(shortLived);
        advance(1s);
        ASSERT_NE(center.panel(), nullptr);
    }
    EXPECT_EQ(center.panel(), nullptr);
}

TEST_F(TipCenterTest, hidingForAnotherControlChangesNothing)
{
    enter(playButton);
    center.hide(QUuid::createUuid());
    advance(1s);
    EXPECT_NE(center.panel(), nullptr);
    center.hide();
    EXPECT_EQ(center.panel(), nullptr);
}

TEST_F(TipCenterTest, longTextsWrapAndTheTipGrowsInHeight)
{
    QPushButton control(QStringLiteral("Help"));
    tip(&control,
        QStringLiteral("Press once to start a recording of the area, press again to stop it and "
                       "send the movie to the agent you chose last."),
        center);
    control.show();
    enter(control);
    advance(1s);
    const QSize longTip = center.panel()->size();

    enter(closeButton);
    advance(1s);
    const QSize shortTip = center.panel()->size();
    EXPECT_LE(longTip.width(), 260 + 2 * 10);
    EXPECT_GT(longTip.height(), shortTip.height());
    EXPECT_LT(shortTip.width(), longTip.width());
}

TEST_F(TipCenterTest, translatedTipsBindOneLetterWordsAndEnglishStaysAsItIs)
{
    enter(closeButton);
    advance(1s);
    EXPECT_EQ(tipText(), QStringLiteral("Close"));

    Translations::install({{QStringLiteral("Close"), QStringLiteral("Zamknij i wróć")}});
    enter(closeButton);
    advance(1s);
    EXPECT_EQ(tipText(), QStringLiteral("Zamknij i") + QChar(0x00A0) + QStringLiteral("wróć"));
}

TEST_F(TipCenterTest, theTipDrawsInTheSchemeAskedForWhenItComesUp)
{
    scheme = ColorScheme::dark;
    enter(closeButton);
    advance(1s);
    EXPECT_EQ(appearanceOf(center.panel()), ColorScheme::dark);
}

TEST(TipPlacementTest, keepsClearOfTheRightAndBottomEdges)
{
    const QRectF visible(0, 0, 1440, 875);
    const QSizeF tipSize(120, 30);
    struct Case {
        const char* what;
        QPointF pointer;
        QPointF origin;
    };
    const Case cases[] = {
        {"right of and below the pointer", {400, 500}, {412, 454}},
        {"moved left to keep 6 points free", {1400, 500}, {1314, 454}},
        {"exactly at the limit stays", {1302, 500}, {1314, 454}},
        {"above the pointer near the bottom", {400, 40}, {412, 60}},
        {"no clamp at the left or top", {-50, 870}, {-38, 824}},
    };
    for (const Case& test : cases)
        EXPECT_EQ(tipOrigin(test.pointer, tipSize, visible), test.origin) << test.what;
}

} // namespace
} // namespace quorvel::test
