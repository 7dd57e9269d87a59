#include "platform/linux/gnome_system_shortcuts.h"
#include "platform/linux/x11/xkb_keyboard_layout.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

// The test main gives xkbcommon a US layout and no X display.
TEST(GnomeSystemShortcutsTest, acceleratorsBecomeKeysByPositionWithTheStoredModifiers)
{
    const XkbKeyboardLayout layout;
    const struct {
        const char* accelerator;
        std::optional<SystemHotKey> hotKey;
    } cases[] = {
        {"<Super>Up", SystemHotKey{126, 0x1000}},
        {"<Primary><Alt>t", SystemHotKey{17, 0x100 | 0x800}},
        {"<Control><Alt>T", SystemHotKey{17, 0x100 | 0x800}},
        {"<Shift><Super>Page_Down", SystemHotKey{121, 0x200 | 0x1000}},
        {"<Alt>F4", SystemHotKey{118, 0x800}},
        {"<Super>space", SystemHotKey{49, 0x1000}},
        {"<Super>Above_Tab", SystemHotKey{50, 0x1000}},
        {"<Mod4>1", SystemHotKey{18, 0x1000}},
        {"disabled", std::nullopt},
        {"", std::nullopt},
        {"<Hyper>x", std::nullopt},
        {"<Super>nosuchkey", std::nullopt},
        {"Super+x", std::nullopt},
    };
    for (const auto& example : cases)
        EXPECT_EQ(hotKeyForAccelerator(QString::fromUtf8(example.accelerator), layout), example.hotKey)
            << example.accelerator;
}

TEST(GnomeSystemShortcutsTest, anotherDesktopsShortcutsCannotBeRead)
{
    const QByteArray previous = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_CURRENT_DESKTOP", "KDE");
    const XkbKeyboardLayout layout;
    EXPECT_EQ(GnomeSystemShortcuts(layout).symbolicHotKeys(), std::nullopt);
    qputenv("XDG_CURRENT_DESKTOP", previous);
}

} // namespace
} // namespace quorvel
