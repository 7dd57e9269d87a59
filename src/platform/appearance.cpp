#include "platform/appearance.h"

namespace quorvel {

Appearance::Appearance(ColorScheme systemScheme, QObject* parent)
    : QObject(parent)
    , desktopScheme(systemScheme)
{
}

void Appearance::setApplicationScheme(std::optional<ColorScheme> scheme)
{
    const ColorScheme previous = effectiveScheme();
    ownScheme = scheme;
    changeTo(previous);
}

void Appearance::setSystemScheme(ColorScheme scheme)
{
    const ColorScheme previous = effectiveScheme();
    desktopScheme = scheme;
    changeTo(previous);
}

void Appearance::changeTo(ColorScheme previous)
{
    if (effectiveScheme() != previous)
        Q_EMIT effectiveSchemeChanged(effectiveScheme());
}

} // namespace quorvel
