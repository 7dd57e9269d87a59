#include "platform/qt/qt_appearance.h"

#include "platform/reduced_motion.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

namespace quorvel {

QtAppearance::QtAppearance(QObject* parent)
    : Appearance(schemeOf(QGuiApplication::palette()), parent)
{
    qApp->installEventFilter(this);
}

ColorScheme QtAppearance::schemeOf(const QPalette& palette)
{
    const bool darkOnLight =
        palette.color(QPalette::Window).lightness() >= palette.color(QPalette::WindowText).lightness();
    return darkOnLight ? ColorScheme::light : ColorScheme::dark;
}

bool QtAppearance::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange)
        setSystemScheme(schemeOf(QGuiApplication::palette()));
    return Appearance::eventFilter(watched, event);
}

bool QtAppearance::prefersReducedMotion() const
{
    return desktopReducesMotion();
}

} // namespace quorvel
