#include "panels/controls/button_style.h"

#include "panels/color_mix.h"
#include "panels/typeface.h"

namespace quorvel {

namespace {

constexpr qreal hoverRise = 1;

// The primary and secondary keys share their measures.
void shapeKey(ButtonLook& look, bool large, const ButtonState& state)
{
    look.font = systemFont(large ? 15 : 13, QFont::DemiBold);
    look.padding = large ? QMarginsF(20, 12, 20, 12) : QMarginsF(14, 7, 14, 7);
    look.radius = large ? 9 : 7;
    look.lip = large ? 4 : 3;
    look.faceShift = state.pressed ? look.lip : -hoverRise * state.hover;
    look.focusRing = state.focused;
}

struct LookOf {
    const ButtonState& state;
    std::optional<ColorScheme> appearance;

    QColor color(const PaintColor& paint) const { return paint.in(appearance); }
    qreal enabledHover() const { return state.enabled ? state.hover : 0; }

    ButtonLook operator()(const ActionButton& style) const
    {
        ButtonLook look;
        shapeKey(look, style.large, state);
        look.face = color(Paint::lit);
        look.overlay = withAlpha(Qt::white, 0.08 * enabledHover());
        look.lipColor = color(Paint::litLip);
        look.label = color(Paint::litInk);
        look.opacity = state.enabled ? 1 : 0.35;
        return look;
    }

    ButtonLook operator()(const QuietButton& style) const
    {
        ButtonLook look;
        shapeKey(look, style.large, state);
        look.face = mixed(color(Paint::surface), color(Paint::raised), enabledHover());
        look.border = withAlpha(color(Paint::ink), 0.8);
        look.borderWidth = 1.5;
        look.lipColor = withAlpha(color(Paint::ink), 0.85);
        look.label = color(Paint::ink);
        look.opacity = state.enabled ? 1 : 0.4;
        return look;
    }

    ButtonLook operator()(const TextOnlyButton&) const
    {
        ButtonLook look;
        look.font = systemFont(14, QFont::Medium);
        look.faceShift = -hoverRise * state.hover;
        look.label = mixed(color(Paint::mutedInk), color(Paint::ink), state.hover);
        look.contentOpacity = state.pressed ? 0.6 : 1;
        return look;
    }

    ButtonLook operator()(const FlatButton& style) const
    {
        ButtonLook look;
        look.font = systemFont(13);
        look.radius = 7;
        look.faceShift = -hoverRise * state.hover;
        look.face = mixed(color(style.fill), color(style.hover), state.hover);
        look.label = color(Paint::ink);
        look.contentOpacity = state.pressed ? 0.75 : 1;
        return look;
    }

    ButtonLook operator()(const WashButton& style) const
    {
        ButtonLook look;
        look.font = systemFont(13);
        look.radius = style.radius;
        look.overlay = withAlpha(color(Paint::ink), state.pressed ? 0.12 : 0.06 * state.hover);
        look.label = color(Paint::ink);
        look.focusRing = state.focused;
        return look;
    }
};

} // namespace

ButtonLook buttonLook(const ButtonStyle& style, const ButtonState& state, std::optional<ColorScheme> appearance)
{
    return std::visit(LookOf{state, appearance}, style);
}

qreal hoverHeadroom(const ButtonStyle& style)
{
    return std::holds_alternative<WashButton>(style) ? 0 : hoverRise;
}

QSizeF minimumFaceSize(const ButtonStyle& style)
{
    if (const auto* action = std::get_if<ActionButton>(&style))
        return {action->minWidth, action->minHeight};
    if (const auto* quiet = std::get_if<QuietButton>(&style))
        return {quiet->minWidth, quiet->minHeight};
    return {};
}

} // namespace quorvel
