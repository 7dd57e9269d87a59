#include "hub/appearance/appearance_fields.h"
#include "hub/appearance/look_preview.h"

#include "hub_groups_fixture.h"
#include "model/settings/raw_value.h"
#include "panels/controls/switch_row.h"
#include "panels/dropdown/dropdown.h"

#include <QGuiApplication>

namespace quorvel::test {
namespace {

class AppearanceTest : public HubGroupsFixture { };

TEST(LookPreviewLayout, putsTheBadgeEightPointsInAtTheChosenCorner)
{
    const QRectF bounds(0, 0, 320, 200);
    const QSizeF badge(120, 24);
    struct Case {
        PanelCorner corner;
        QPointF origin;
    };
    const QList<Case> cases{
        {PanelCorner::bottomCenter, {100, 168}}, {PanelCorner::topRight, {192, 8}},   {PanelCorner::topLeft, {8, 8}},
        {PanelCorner::bottomRight, {192, 168}},  {PanelCorner::bottomLeft, {8, 168}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(rawValue(each.corner).toStdString());
        const LookPreviewLayout layout = LookPreviewLayout::of(bounds, each.corner, badge);
        EXPECT_EQ(layout.badge, QRectF(each.origin, badge));
        EXPECT_EQ(layout.screen, bounds);
    }
}

TEST(LookPreviewLayout, fitsTheScreenAtItsAspectAndPlacesTheSelection)
{
    // A space wider than the picture: the screen is centred at 1.6 to 1.
    const LookPreviewLayout wide = LookPreviewLayout::of(QRectF(0, 0, 500, 200), PanelCorner::topLeft, {10, 10});
    EXPECT_EQ(wide.screen, QRectF(90, 0, 320, 200));
    EXPECT_EQ(wide.badge.topLeft(), QPointF(98, 8)) << "the badge follows the screen, not the space";
    EXPECT_EQ(wide.selection, QRectF(90 + 0.32 * 320 - 0.21 * 320, 0.52 * 200 - 0.21 * 200, 0.42 * 320, 0.42 * 200));
}

TEST_F(AppearanceTest, eachChoiceIsWrittenAndMarkedAtOnce)
{
    int lookChanges = 0;
    preferences.setOnLookChange([&] { ++lookChanges; });
    AppearanceFields fields(preferences, dropdowns, desktop.screens());

    fields.themeButtons().at(2)->click();
    EXPECT_EQ(preferences.theme(), Theme::dark);
    EXPECT_EQ(desktop.appearance().effectiveScheme(), ColorScheme::dark) << "the theme is applied";
    EXPECT_TRUE(fields.themeButtons().at(2)->isSelected());
    EXPECT_FALSE(fields.themeButtons().at(1)->isSelected());

    fields.swatches().at(1)->click();
    EXPECT_EQ(preferences.accent(), AccentChoice::blue);
    EXPECT_TRUE(fields.swatches().at(1)->isSelected());
    EXPECT_FALSE(fields.swatches().at(0)->isSelected());

    fields.dimSwitch()->click();
    EXPECT_FALSE(preferences.dimScreen());
    fields.soundsSwitch()->click();
    EXPECT_FALSE(preferences.playSounds());

    fields.iconTiles().at(6)->click();
    EXPECT_EQ(preferences.appIcon(), AppIcon::black);
    EXPECT_FALSE(QGuiApplication::windowIcon().isNull()) << "our windows take the chosen icon";
    fields.iconTiles().at(0)->click();
    EXPECT_TRUE(QGuiApplication::windowIcon().isNull()) << "the classic icon is the launcher's own";

    // Choices made elsewhere (the setup's defaults button) show here too.
    preferences.setPanelCorner(PanelCorner::topLeft);
    preferences.setMenuBarStyle(MenuBarStyle::dot);
    EXPECT_EQ(fields.cornerList()->selection(), PanelCorner::topLeft);
    EXPECT_EQ(fields.trayIconList()->selection(), MenuBarStyle::dot);
    EXPECT_EQ(lookChanges, 1) << "the tray icon is drawn again";
    preferences.restoreDefaults();
    EXPECT_TRUE(fields.themeButtons().at(1)->isSelected());
    EXPECT_TRUE(fields.dimSwitch()->isChecked());
}

TEST_F(AppearanceTest, namesStayEnglishAndLongIconTitlesShrinkOnOneLine)
{
    AppearanceFields fields(preferences, dropdowns, desktop.screens());
    QStringList themes;
    for (ChoiceTile* button : fields.themeButtons())
        themes.append(button->accessibleName());
    EXPECT_EQ(themes, (QStringList{QStringLiteral("System"), QStringLiteral("Light"), QStringLiteral("Dark")}));
    EXPECT_EQ(fields.swatches().at(3)->toolTip(), QStringLiteral("Amber"));

    FittedTitle title(QStringLiteral("A rather long icon title"), QFont(QStringLiteral("Sans"), 11));
    title.resize(title.sizeHint().width() + 1, title.sizeHint().height());
    EXPECT_DOUBLE_EQ(title.fittedFont().pointSizeF(), 11);
    title.resize(int(title.sizeHint().width() * 0.9), title.height());
    EXPECT_NEAR(title.fittedFont().pointSizeF(), 11 * 0.9, 0.1);
    title.resize(title.sizeHint().width() / 2, title.height());
    EXPECT_NEAR(title.fittedFont().pointSizeF(), 11 * 0.8, 1e-9) << "never below 80 %";
}

} // namespace
} // namespace quorvel::test
