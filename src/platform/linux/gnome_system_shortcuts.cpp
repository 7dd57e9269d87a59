#include "platform/linux/gnome_system_shortcuts.h"

#include "platform/linux/x11/xkb_keyboard_layout.h"

#include <QRegularExpression>

#include <gio/gio.h>
#include <xkbcommon/xkbcommon.h>

namespace quorvel {

namespace {

// Where a GNOME session keeps its key bindings.
constexpr const char* bindingSchemas[] = {
    "org.gnome.desktop.wm.keybindings",
    "org.gnome.mutter.keybindings",
    "org.gnome.mutter.wayland.keybindings",
    "org.gnome.shell.keybindings",
    "org.gnome.settings-daemon.plugins.media-keys",
};

// The key above Tab, whatever it types; GNOME names it by position.
constexpr quint32 keyAboveTab = 0x32;

std::optional<quint32> modifierMaskFor(const QString& name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("primary") || lower == QLatin1String("control") || lower == QLatin1String("ctrl") ||
        lower == QLatin1String("ctl"))
        return 0x100;
    if (lower == QLatin1String("shift") || lower == QLatin1String("shft"))
        return 0x200;
    if (lower == QLatin1String("alt") || lower == QLatin1String("mod1"))
        return 0x800;
    if (lower == QLatin1String("super") || lower == QLatin1String("mod4"))
        return 0x1000;
    return std::nullopt;
}

bool isGnomeSession()
{
    const QStringList desktops =
        QString::fromLocal8Bit(qgetenv("XDG_CURRENT_DESKTOP")).split(QLatin1Char(':'), Qt::SkipEmptyParts);
    return desktops.contains(QStringLiteral("GNOME"), Qt::CaseInsensitive);
}

// The accelerators of every string-list key of one schema.
QStringList acceleratorsOf(GSettingsSchema* schema)
{
    QStringList accelerators;
    GSettings* settings = g_settings_new_full(schema, nullptr, nullptr);
    gchar** keys = g_settings_schema_list_keys(schema);
    for (gchar** key = keys; *key; ++key) {
        GSettingsSchemaKey* schemaKey = g_settings_schema_get_key(schema, *key);
        const bool isList =
            g_variant_type_equal(g_settings_schema_key_get_value_type(schemaKey), G_VARIANT_TYPE_STRING_ARRAY);
        g_settings_schema_key_unref(schemaKey);
        if (!isList)
            continue;
        gchar** values = g_settings_get_strv(settings, *key);
        for (gchar** value = values; *value; ++value)
            accelerators << QString::fromUtf8(*value);
        g_strfreev(values);
    }
    g_strfreev(keys);
    g_object_unref(settings);
    return accelerators;
}

} // namespace

GnomeSystemShortcuts::GnomeSystemShortcuts(const XkbKeyboardLayout& layout)
    : layout(layout)
{
}

std::optional<QList<SystemHotKey>> GnomeSystemShortcuts::symbolicHotKeys() const
{
    // Another desktop may have the schemas installed without using them.
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    if (!isGnomeSession() || !source)
        return std::nullopt;
    QStringList accelerators;
    bool anySchema = false;
    for (const char* name : bindingSchemas) {
        GSettingsSchema* schema = g_settings_schema_source_lookup(source, name, TRUE);
        if (!schema)
            continue;
        anySchema = true;
        accelerators << acceleratorsOf(schema);
        g_settings_schema_unref(schema);
    }
    if (!anySchema)
        return std::nullopt;
    QList<SystemHotKey> hotKeys;
    for (const QString& accelerator : accelerators)
        if (const auto hotKey = hotKeyForAccelerator(accelerator, layout))
            hotKeys << *hotKey;
    return hotKeys;
}

std::optional<SystemHotKey> hotKeyForAccelerator(const QString& accelerator, const XkbKeyboardLayout& layout)
{
    static const QRegularExpression form(QStringLiteral("^((?:<[A-Za-z0-9]+>)*)([A-Za-z0-9_]+)$"));
    static const QRegularExpression modifier(QStringLiteral("<([A-Za-z0-9]+)>"));
    const auto match = form.match(accelerator.trimmed());
    if (!match.hasMatch() || match.captured(2) == QLatin1String("disabled"))
        return std::nullopt;

    SystemHotKey hotKey;
    for (auto each = modifier.globalMatch(match.captured(1)); each.hasNext();) {
        const auto mask = modifierMaskFor(each.next().captured(1));
        if (!mask)
            return std::nullopt;
        hotKey.modifiers |= *mask;
    }

    const QString keyName = match.captured(2);
    if (keyName == QLatin1String("Above_Tab")) {
        hotKey.keyCode = keyAboveTab;
        return hotKey;
    }
    const xkb_keysym_t keysym =
        xkb_keysym_to_lower(xkb_keysym_from_name(keyName.toUtf8().constData(), XKB_KEYSYM_CASE_INSENSITIVE));
    if (keysym == XKB_KEY_NoSymbol)
        return std::nullopt;
    const auto keyCode = layout.keyCodeForKeysym(keysym);
    if (!keyCode)
        return std::nullopt;
    hotKey.keyCode = *keyCode;
    return hotKey;
}

} // namespace quorvel
