#include "panels/controls/close_button.h"
#include "panels/panel/tip_center.h"
#include "support/sim_desktop_test.h"
#include "support/translation_table.h"

#include <QEnterEvent>
#include <QTest>

namespace quorvel::test {
namespace {

class CloseButtonTest : public SimDesktopTest {
protected:
    TipCenter tips{desktop.scheduler(), desktop.screens(), [] { return ColorScheme::light; }};
};

TEST_F(CloseButtonTest, isCalledCloseWhateverItsTipSaysAndShowsTheTipOnARest)
{
    ScopedTranslations polish({{QStringLiteral("Close"), QStringLiteral("Zamknij")},
                               {QStringLiteral("Close the preview"), QStringLiteral("Zamknij podgląd")}});
    int closes = 0;
    CloseButton button(
        QStringLiteral("Close the preview"), [&] { ++closes; }, tips);
    button.show();
    EXPECT_EQ(button.size(), QSize(22, 22));
    EXPECT_EQ(button.accessibleName(), QStringLiteral("Zamknij"));
    EXPECT_EQ(button.accessibleDescription(), QStringLiteral("Zamknij podgląd"));

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.isHovered());
    advance(600ms);
    ASSERT_NE(tips.panel(), nullptr);
    EXPECT_EQ(tips.panel()->accessibleName(), QStringLiteral("Zamknij podgląd"));

    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(11, 11));
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(tips.panel(), nullptr) << "clicking takes the tip away";
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isHovered());
}

} // namespace
} // namespace quorvel::test
