#include "platform/qt/qt_appearance.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPalette>

#include <gio/gio.h>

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
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!source)
        return false;
    GSettingsSchema* schema = g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE);
    if (!schema)
        return false;
    bool reduced = false;
    if (g_settings_schema_has_key(schema, "enable-animations")) {
        GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
        reduced = !g_settings_get_boolean(settings, "enable-animations");
        g_object_unref(settings);
    }
    g_settings_schema_unref(schema);
    return reduced;
}

} // namespace quorvel
