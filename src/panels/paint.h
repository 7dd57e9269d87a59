#pragma once

#include "platform/color_scheme.h"

#include <QColor>
#include <QPalette>

#include <optional>

class QWidget;

namespace quorvel {

// Sets the scheme a window and everything in it draws with: the window's own marker that
// its widgets read back, and a palette of the named colours for Qt's own widgets.
void setAppearance(QWidget* window, ColorScheme scheme);

// The scheme of the nearest enclosing widget that was given one; none when no widget was.
std::optional<ColorScheme> appearanceOf(const QWidget* widget);

// One named colour: an adaptive one has a light and a dark value, a fixed one the same
// value in both. Resolved each time it is drawn, against the appearance it is drawn in.
class PaintColor {
public:
    constexpr PaintColor(QRgb fixed)
        : lightValue(fixed)
        , darkValue(fixed)
    {
    }
    constexpr PaintColor(QRgb light, QRgb dark)
        : lightValue(light)
        , darkValue(dark)
    {
    }

    // An appearance that is neither light nor dark takes the light value.
    QColor in(std::optional<ColorScheme> appearance) const;
    QColor in(const QWidget* widget) const { return in(appearanceOf(widget)); }

    // A fixed colour, the same in every appearance.
    QColor value() const
    {
        Q_ASSERT(lightValue == darkValue);
        return light();
    }
    QColor light() const { return QColor::fromRgb(lightValue); }
    QColor dark() const { return QColor::fromRgb(darkValue); }

private:
    QRgb lightValue;
    QRgb darkValue;
};

// The application's named colours: warm paper and ink with a red-orange highlight. Every
// view draws with these and no others.
struct Paint {
    // Adaptive.
    static constexpr PaintColor backdrop{qRgb(218, 208, 184), qRgb(23, 18, 13)};
    static constexpr PaintColor surface{qRgb(251, 246, 233), qRgb(36, 29, 22)};
    static constexpr PaintColor raised{qRgb(239, 232, 214), qRgb(49, 41, 31)};
    static constexpr PaintColor hintFill{qRgb(230, 221, 198), qRgb(42, 36, 112)};
    static constexpr PaintColor hintEdge{qRgb(207, 196, 169), qRgb(58, 47, 158)};
    static constexpr PaintColor line{qRgb(214, 204, 181), qRgb(66, 56, 43)};
    static constexpr PaintColor highlight{qRgb(210, 200, 176), qRgb(59, 50, 38)};
    static constexpr PaintColor ink{qRgb(43, 35, 27), qRgb(239, 232, 214)};
    static constexpr PaintColor mutedInk{qRgb(101, 89, 74), qRgb(189, 177, 150)};
    static constexpr PaintColor signal{qRgb(200, 72, 31), qRgb(224, 106, 62)};

    // Fixed.
    static constexpr PaintColor setupPaper{qRgb(239, 232, 214)};
    static constexpr PaintColor setupField{qRgb(207, 196, 169)};
    static constexpr PaintColor litInk{qRgb(251, 246, 233)};
    static constexpr PaintColor lit{qRgb(200, 72, 31)};
    static constexpr PaintColor litLip{qRgb(138, 46, 16)};
    static constexpr PaintColor setupLit{qRgb(200, 72, 31)};
    static constexpr PaintColor warning{qRgb(242, 153, 74)};
    static constexpr PaintColor setupFieldPale{qRgb(221, 211, 188)};
    static constexpr PaintColor recordDot{qRgb(200, 72, 31)};
    static constexpr PaintColor listenPaper{qRgb(239, 232, 214)};
    static constexpr PaintColor setupInk{qRgb(43, 35, 27)};
    static constexpr PaintColor display{qRgb(58, 47, 158)};
    static constexpr PaintColor displayInk{qRgb(216, 212, 250)};
};

// Qt's own widgets (labels, line edits) drawn with the named colours of one scheme.
QPalette paletteFor(ColorScheme scheme);

} // namespace quorvel
