#include "platform/reduced_motion.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <gio/gio.h>
// The default backend is what the desktop setting is read from.
#define G_SETTINGS_ENABLE_BACKEND
#include <gio/gsettingsbackend.h>

namespace {

using namespace quorvel;

// The desktop's switch, set in this process's own settings kept in memory, so that the
// user's desktop is never touched.
TEST(ReducedMotion, followsTheDesktopsAnimationSwitch)
{
    GSettingsSchemaSource* source = g_settings_schema_source_get_default();
    GSettingsSchema* schema =
        source ? g_settings_schema_source_lookup(source, "org.gnome.desktop.interface", TRUE) : nullptr;
    if (!schema)
        GTEST_SKIP() << "the desktop's interface settings are not installed";
    g_settings_schema_unref(schema);
    qputenv("GSETTINGS_BACKEND", "memory");
    GSettingsBackend* backend = g_settings_backend_get_default();
    const QByteArray kind = G_OBJECT_TYPE_NAME(backend);
    g_object_unref(backend);
    if (kind != "GMemorySettingsBackend")
        GTEST_SKIP() << "the settings of this process are the desktop's own (" << kind.constData() << ")";

    GSettings* settings = g_settings_new("org.gnome.desktop.interface");
    for (const bool animations : {false, true, false}) {
        ASSERT_TRUE(g_settings_set_boolean(settings, "enable-animations", animations));
        EXPECT_EQ(desktopReducesMotion(), !animations);
    }
    g_settings_reset(settings, "enable-animations");
    EXPECT_FALSE(desktopReducesMotion()) << "animations are on by default";
    g_object_unref(settings);
}

} // namespace
