#include "color_printer.h"
#include "panels/controls/focus_ring.h"
#include "panels/controls/styled_button.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QTest>

namespace quorvel {
namespace {

QColor alpha(QColor color, qreal value)
{
    color.setAlphaF(value);
    return color;
}

const QColor lit(200, 72, 31), litLip(138, 46, 16), litInk(251, 246, 233);
const QColor surface(251, 246, 233), raised(239, 232, 214), ink(43, 35, 27), mutedInk(101, 89, 74);
const QColor darkRaised(49, 41, 31), darkInk(239, 232, 214);

struct LookCase {
    const char* name;
    ButtonStyle style;
    ButtonState state;
    std::optional<ColorScheme> appearance;
    QColor face;
    QColor lip;
    QColor label;
    qreal faceShift;
    qreal overlayAlpha;
    qreal opacity;
    qreal contentOpacity;
    bool focusRing;
};

void PrintTo(const LookCase& c, std::ostream* out)
{
    *out << c.name;
}

class ButtonLooks : public testing::TestWithParam<LookCase> { };

TEST_P(ButtonLooks, drawEveryStateAsDesigned)
{
    const LookCase& c = GetParam();
    const ButtonLook look = buttonLook(c.style, c.state, c.appearance);
    EXPECT_EQ(look.face, c.face);
    EXPECT_EQ(look.lipColor, c.lip);
    EXPECT_EQ(look.label, c.label);
    EXPECT_DOUBLE_EQ(look.faceShift, c.faceShift);
    EXPECT_NEAR(look.overlay.alphaF(), c.overlayAlpha, 0.002);
    EXPECT_DOUBLE_EQ(look.opacity, c.opacity);
    EXPECT_DOUBLE_EQ(look.contentOpacity, c.contentOpacity);
    EXPECT_EQ(look.focusRing, c.focusRing);
}

const ButtonState rest{};
const ButtonState hovered{.hover = 1};
const ButtonState pressed{.hover = 1, .pressed = true};
const ButtonState disabledUnderPointer{.enabled = false, .hover = 1};
const ButtonState focused{.focused = true};
const std::optional<ColorScheme> light = ColorScheme::light;
const QColor none = Qt::transparent;

INSTANTIATE_TEST_SUITE_P(
    Table, ButtonLooks,
    testing::Values(
        LookCase{"actionAtRest", ActionButton{}, rest, light, lit, litLip, litInk, 0, 0, 1, 1, false},
        LookCase{"actionHoverRisesAndBrightens", ActionButton{}, hovered, light, lit, litLip, litInk, -1, 0.08, 1, 1,
                 false},
        LookCase{"actionPressSinksByItsLip", ActionButton{}, pressed, light, lit, litLip, litInk, 3, 0.08, 1, 1, false},
        LookCase{"largeActionPressSinksFour", ActionButton{.large = true}, pressed, light, lit, litLip, litInk, 4, 0.08,
                 1, 1, false},
        LookCase{"disabledActionNeverBrightens", ActionButton{}, disabledUnderPointer, light, lit, litLip, litInk, -1,
                 0, 0.35, 1, false},
        LookCase{"actionShowsFocus", ActionButton{}, focused, light, lit, litLip, litInk, 0, 0, 1, 1, true},
        LookCase{"quietAtRest", QuietButton{}, rest, light, surface, alpha(ink, 0.85), ink, 0, 0, 1, 1, false},
        LookCase{"quietHoverRaisesItsFace", QuietButton{}, hovered, light, raised, alpha(ink, 0.85), ink, -1, 0, 1, 1,
                 false},
        LookCase{"quietPressSinksByItsLip", QuietButton{}, pressed, light, raised, alpha(ink, 0.85), ink, 3, 0, 1, 1,
                 false},
        LookCase{"largeQuietPressSinksFour", QuietButton{.large = true}, pressed, light, raised, alpha(ink, 0.85), ink,
                 4, 0, 1, 1, false},
        LookCase{"disabledQuietKeepsItsSurface", QuietButton{}, disabledUnderPointer, light, surface, alpha(ink, 0.85),
                 ink, -1, 0, 0.4, 1, false},
        LookCase{"quietInTheDark", QuietButton{}, hovered, ColorScheme::dark, darkRaised, alpha(darkInk, 0.85), darkInk,
                 -1, 0, 1, 1, false},
        LookCase{"textAtRestIsMuted", TextOnlyButton{}, rest, light, none, none, mutedInk, 0, 0, 1, 1, false},
        LookCase{"textHoverDarkensAndRises", TextOnlyButton{}, hovered, light, none, none, ink, -1, 0, 1, 1, false},
        LookCase{"textPressOnlyFades", TextOnlyButton{}, pressed, light, none, none, ink, -1, 0, 1, 0.6, false},
        LookCase{"textHasNoFocusRing", TextOnlyButton{}, focused, light, none, none, mutedInk, 0, 0, 1, 1, false},
        LookCase{"flatAtRestShowsItsFill", FlatButton{Paint::raised, Paint::highlight}, rest, light, raised, none, ink,
                 0, 0, 1, 1, false},
        LookCase{"flatHoverShowsItsHoverFill", FlatButton{Paint::raised, Paint::highlight}, hovered, light,
                 QColor(210, 200, 176), none, ink, -1, 0, 1, 1, false},
        LookCase{"flatPressOnlyFades", FlatButton{Paint::raised, Paint::highlight}, pressed, light,
                 QColor(210, 200, 176), none, ink, -1, 0, 1, 0.75, false},
        LookCase{"washAtRestIsClear", WashButton{6}, rest, light, none, none, ink, 0, 0, 1, 1, false},
        LookCase{"washHoverTints", WashButton{6}, hovered, light, none, none, ink, 0, 0.06, 1, 1, false},
        LookCase{"washPressTintsMore", WashButton{6}, pressed, light, none, none, ink, 0, 0.12, 1, 1, false},
        LookCase{"washShowsFocus", WashButton{6}, focused, light, none, none, ink, 0, 0, 1, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ButtonLooks, keyMeasuresFollowTheSize)
{
    const ButtonLook normal = buttonLook(QuietButton{}, {}, std::nullopt);
    EXPECT_EQ(normal.radius, 7);
    EXPECT_EQ(normal.lip, 3);
    EXPECT_EQ(normal.padding, QMarginsF(14, 7, 14, 7));
    EXPECT_EQ(normal.font.pixelSize(), 13);
    const ButtonLook large = buttonLook(ActionButton{.large = true}, {}, std::nullopt);
    EXPECT_EQ(large.radius, 9);
    EXPECT_EQ(large.lip, 4);
    EXPECT_EQ(large.padding, QMarginsF(20, 12, 20, 12));
    EXPECT_EQ(large.font.pixelSize(), 15);
    EXPECT_EQ(large.font.weight(), QFont::DemiBold);
}

TEST(StyledButton, growsWithItsTitleAndCentresItInALargerFace)
{
    const QString title = QStringLiteral("Send to every agent that is open right now");
    StyledButton button(ActionButton{}, title);
    const QFontMetricsF metrics(button.look().font);
    const QSize natural = button.sizeHint();
    EXPECT_GE(natural.width(), metrics.horizontalAdvance(title) + 28) << "a long title is never cut off";
    EXPECT_EQ(natural.height(), std::ceil(1 + metrics.height() + 14 + 3)) << "room to rise, face, lip";

    StyledButton roomy(QuietButton{.minWidth = 600, .minHeight = 60}, QStringLiteral("OK"));
    EXPECT_EQ(roomy.sizeHint(), QSize(600, 1 + 60 + 3));
    roomy.resize(roomy.sizeHint());
    EXPECT_EQ(roomy.faceRect(), QRectF(0, 1, 600, 60));
}

TEST(StyledButton, aLabelWidgetMovesAndFadesWithTheFace)
{
    QWidget window;
    window.resize(400, 200);
    auto* label = new QLabel(QStringLiteral("Send"));
    auto* key = new StyledButton(ActionButton{.large = true}, label, &window);
    auto* flatLabel = new QLabel(QStringLiteral("Clipboard"));
    auto* flat = new StyledButton(FlatButton{Paint::raised, Paint::highlight}, flatLabel, &window);
    key->move(20, 20);
    key->resize(key->sizeHint());
    flat->move(20, 120);
    flat->resize(flat->sizeHint());
    window.show();
    QApplication::processEvents();

    const int rest = label->y();
    EXPECT_EQ(label->width(), label->sizeHint().width());
    EXPECT_EQ(key->width(), label->sizeHint().width() + 40) << "the large padding on both sides";
    const QPoint centre = key->mapTo(&window, key->rect().center());
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(label->y(), rest + 4) << "pressed, the face sinks by the large lip";
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, centre);
    EXPECT_EQ(label->y(), rest);

    const auto* fade = qobject_cast<QGraphicsOpacityEffect*>(flatLabel->graphicsEffect());
    ASSERT_NE(fade, nullptr);
    const QPoint flatCentre = flat->mapTo(&window, flat->rect().center());
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, flatCentre);
    EXPECT_DOUBLE_EQ(fade->opacity(), 0.75);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, flatCentre);
    EXPECT_DOUBLE_EQ(fade->opacity(), 1);
}

TEST(StyledButton, showsItsFocusRingOnlyWhileItHasKeyboardFocus)
{
    QWidget window;
    auto* button = new StyledButton(QuietButton{}, QStringLiteral("Save"), &window);
    auto* other = new StyledButton(QuietButton{}, QStringLiteral("Cancel"), &window);
    button->move(20, 20);
    button->resize(button->sizeHint());
    window.resize(300, 200);
    window.show();
    QApplication::setActiveWindow(&window);

    button->setFocus(Qt::TabFocusReason);
    const auto* ring = window.findChild<FocusRing*>();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    const QRectF face = button->faceRect().translated(button->pos());
    EXPECT_TRUE(QRectF(ring->geometry()).contains(face.adjusted(-3, -3, 3, 3))) << "3 points outside the face";

    other->setFocus(Qt::TabFocusReason);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_EQ(button->focusPolicy(), Qt::TabFocus) << "a click does not leave a ring behind";
}

} // namespace
} // namespace quorvel
