// The keyboard layout of the shared real desktop's X server, switched as a user would.

#include "platform/linux/x11/xkb_keyboard_layout.h"
#include "support/real_desktop.h"
#include "support/x11_test_client.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using test::RealDesktop;

// Virtual key codes of the keys at the places of Q and A on a US keyboard.
constexpr quint32 keyQ = 12;
constexpr quint32 keyA = 0;
// X key codes of the left Shift and Alt keys.
constexpr std::uint8_t shiftKeycode = 50;
constexpr std::uint8_t altKeycode = 64;

bool setLayout(const RealDesktop& desktop, const QStringList& arguments)
{
    QProcess setter;
    setter.start(QStringLiteral("setxkbmap"),
                 QStringList{QStringLiteral("-display"), QString::fromLatin1(desktop.display())} + arguments);
    return setter.waitForFinished(5000) && setter.exitCode() == 0;
}

TEST(XkbKeyboardLayoutTest, followsTheLayoutTheUserSwitchesTo)
{
    QUORVEL_REQUIRE_REAL_DESKTOP();
    RealDesktop& desktop = *RealDesktop::shared();
    ASSERT_TRUE(setLayout(desktop, {QStringLiteral("us")}));
    const XkbKeyboardLayout layout(desktop.display());
    ASSERT_EQ(layout.displayText(keyQ), QStringLiteral("q"));

    ASSERT_TRUE(setLayout(desktop, {QStringLiteral("fr")}));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return layout.displayText(keyQ) == QStringLiteral("a"); }));
    EXPECT_EQ(layout.displayText(keyA), QStringLiteral("q"));

    // Two layouts in one keymap, switched with Shift+Alt.
    ASSERT_TRUE(setLayout(desktop,
                          {QStringLiteral("-layout"), QStringLiteral("us,fr"), QStringLiteral("-option"),
                           QStringLiteral("grp:alt_shift_toggle")}));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return layout.displayText(keyQ) == QStringLiteral("q"); }));
    test::X11TestClient keyboard(desktop.display());
    keyboard.tapChord({shiftKeycode}, altKeycode);
    keyboard.sync();
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return layout.displayText(keyQ) == QStringLiteral("a"); }));
    keyboard.tapChord({shiftKeycode}, altKeycode);
    keyboard.sync();
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return layout.displayText(keyQ) == QStringLiteral("q"); }));

    ASSERT_TRUE(
        setLayout(desktop, {QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-option"), QString()}));
    EXPECT_TRUE(RealDesktop::waitUntil([&] { return layout.displayText(keyQ) == QStringLiteral("q"); }));
}

} // namespace
} // namespace quorvel
