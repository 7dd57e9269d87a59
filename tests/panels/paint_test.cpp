#include "panels/paint.h"
#include "panels/color_mix.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

namespace quorvel {
namespace {

struct NamedColor {
    const char* name;
    const PaintColor& paint;
    QRgb light;
    QRgb dark;
};

// The values a designer handed over; a typo in one of them is the fault this guards.
const NamedColor namedColors[] = {
    {"backdrop", Paint::backdrop, qRgb(218, 208, 184), qRgb(23, 18, 13)},
    {"surface", Paint::surface, qRgb(251, 246, 233), qRgb(36, 29, 22)},
    {"raised", Paint::raised, qRgb(239, 232, 214), qRgb(49, 41, 31)},
    {"hintFill", Paint::hintFill, qRgb(230, 221, 198), qRgb(42, 36, 112)},
    {"hintEdge", Paint::hintEdge, qRgb(207, 196, 169), qRgb(58, 47, 158)},
    {"line", Paint::line, qRgb(214, 204, 181), qRgb(66, 56, 43)},
    {"highlight", Paint::highlight, qRgb(210, 200, 176), qRgb(59, 50, 38)},
    {"ink", Paint::ink, qRgb(43, 35, 27), qRgb(239, 232, 214)},
    {"mutedInk", Paint::mutedInk, qRgb(101, 89, 74), qRgb(189, 177, 150)},
    {"signal", Paint::signal, qRgb(200, 72, 31), qRgb(224, 106, 62)},
    {"setupPaper", Paint::setupPaper, qRgb(239, 232, 214), qRgb(239, 232, 214)},
    {"setupField", Paint::setupField, qRgb(207, 196, 169), qRgb(207, 196, 169)},
    {"litInk", Paint::litInk, qRgb(251, 246, 233), qRgb(251, 246, 233)},
    {"lit", Paint::lit, qRgb(200, 72, 31), qRgb(200, 72, 31)},
    {"litLip", Paint::litLip, qRgb(138, 46, 16), qRgb(138, 46, 16)},
    {"setupLit", Paint::setupLit, qRgb(200, 72, 31), qRgb(200, 72, 31)},
    {"warning", Paint::warning, qRgb(242, 153, 74), qRgb(242, 153, 74)},
    {"setupFieldPale", Paint::setupFieldPale, qRgb(221, 211, 188), qRgb(221, 211, 188)},
    {"recordDot", Paint::recordDot, qRgb(200, 72, 31), qRgb(200, 72, 31)},
    {"listenPaper", Paint::listenPaper, qRgb(239, 232, 214), qRgb(239, 232, 214)},
    {"setupInk", Paint::setupInk, qRgb(43, 35, 27), qRgb(43, 35, 27)},
    {"display", Paint::display, qRgb(58, 47, 158), qRgb(58, 47, 158)},
    {"displayInk", Paint::displayInk, qRgb(216, 212, 250), qRgb(216, 212, 250)},
};

TEST(PaintTest, everyNamedColourResolvesToItsLightAndDarkValue)
{
    for (const NamedColor& named : namedColors) {
        SCOPED_TRACE(named.name);
        EXPECT_EQ(named.paint.in(ColorScheme::light), QColor::fromRgb(named.light));
        EXPECT_EQ(named.paint.in(ColorScheme::dark), QColor::fromRgb(named.dark));
        // An appearance that is neither light nor dark draws the light value.
        EXPECT_EQ(named.paint.in(std::nullopt), QColor::fromRgb(named.light));
        EXPECT_EQ(named.paint.in(ColorScheme::dark).alpha(), 255);
    }
}

TEST(PaintTest, aWidgetDrawsInTheSchemeOfItsWindow)
{
    QWidget window;
    auto* inner = new QWidget(&window);
    auto* label = new QLabel(QStringLiteral("Saved"), inner);
    EXPECT_EQ(Paint::ink.in(label), Paint::ink.light()); // no scheme set anywhere

    setAppearance(&window, ColorScheme::dark);
    EXPECT_EQ(appearanceOf(label), ColorScheme::dark);
    EXPECT_EQ(Paint::surface.in(label), QColor(36, 29, 22));
    // Qt's own widgets take the named colours through the palette.
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(239, 232, 214));

    setAppearance(inner, ColorScheme::light); // the nearest scheme wins
    EXPECT_EQ(Paint::ink.in(label), QColor(43, 35, 27));
    EXPECT_EQ(appearanceOf(&window), ColorScheme::dark);
}

// Easing curves carry a transition a little past its ends; the colours drawn on the way
// stay real colours at the nearest end instead of invalid ones (and a warning each frame).
TEST(PaintTest, transitionsPastTheirEndsStayAtThem)
{
    const QColor clear(200, 72, 31, 0);
    const QColor opaque(43, 35, 27);
    const struct {
        const char* what;
        QColor drawn;
        QColor expected;
    } cases[] = {
        {"mixed beyond the end", mixed(clear, opaque, 1.00134), opaque},
        {"mixed before the start", mixed(clear, opaque, -0.02), clear},
        {"mixed half way", mixed(QColor(0, 0, 0, 0), QColor(200, 100, 50, 255), 0.5), QColor(100, 50, 25, 128)},
        {"more than opaque", withAlpha(opaque, 1.00134), opaque},
        {"less than clear", withAlpha(opaque, -0.01), QColor(43, 35, 27, 0)},
    };
    for (const auto& example : cases) {
        EXPECT_TRUE(example.drawn.isValid()) << example.what;
        EXPECT_EQ(example.drawn.rgba(), example.expected.rgba()) << example.what;
    }
}

} // namespace
} // namespace quorvel
