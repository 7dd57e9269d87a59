#include "panels/paint.h"

#include <QWidget>

namespace quorvel {

namespace {

const char* const appearanceProperty = "quorvelColorScheme";

} // namespace

QColor PaintColor::in(std::optional<ColorScheme> appearance) const
{
    return appearance == ColorScheme::dark ? dark() : light();
}

QPalette paletteFor(ColorScheme scheme)
{
    const auto color = [scheme](const PaintColor& paint) { return paint.in(scheme); };
    QPalette palette;
    palette.setColor(QPalette::Window, color(Paint::surface));
    palette.setColor(QPalette::Base, color(Paint::surface));
    palette.setColor(QPalette::AlternateBase, color(Paint::raised));
    palette.setColor(QPalette::Button, color(Paint::raised));
    palette.setColor(QPalette::ToolTipBase, color(Paint::surface));
    palette.setColor(QPalette::WindowText, color(Paint::ink));
    palette.setColor(QPalette::Text, color(Paint::ink));
    palette.setColor(QPalette::ButtonText, color(Paint::ink));
    palette.setColor(QPalette::ToolTipText, color(Paint::ink));
    palette.setColor(QPalette::PlaceholderText, color(Paint::mutedInk));
    palette.setColor(QPalette::Highlight, color(Paint::highlight));
    palette.setColor(QPalette::HighlightedText, color(Paint::ink));
    palette.setColor(QPalette::Mid, color(Paint::line));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, color(Paint::mutedInk));
    return palette;
}

void setAppearance(QWidget* window, ColorScheme scheme)
{
    window->setProperty(appearanceProperty, QVariant::fromValue(int(scheme)));
    window->setPalette(paletteFor(scheme));
}

std::optional<ColorScheme> appearanceOf(const QWidget* widget)
{
    for (; widget; widget = widget->parentWidget()) {
        const QVariant value = widget->property(appearanceProperty);
        if (value.isValid())
            return ColorScheme(value.toInt());
    }
    return std::nullopt;
}

} // namespace quorvel
