#include "platform/key_codes.h"
#include "platform/linux/x11/xkb_keyboard_layout.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(KeyCodesTest, keysMapByPositionBothWays)
{
    const struct {
        quint32 keyCode;
        quint32 evdev;
    } cases[] = {
        {0x00, 30}, // A
        {0x28, 37}, // K
        {0x09, 47}, // V
        {0x24, 28}, // Return
        {0x31, 57}, // Space
        {0x35, 1}, // Escape
        {0x37, 29}, // Command is Ctrl
        {0x3B, 125}, // Control is Super
        {0x3A, 56}, // Option is Alt
        {0x7A, 59}, // F1
        {0x5A, 190}, // F20
        {0x7E, 103}, // Up
    };
    for (const auto& example : cases) {
        EXPECT_EQ(evdevCodeForKeyCode(example.keyCode), example.evdev) << example.keyCode;
        EXPECT_EQ(keyCodeForEvdevCode(example.evdev), example.keyCode) << example.evdev;
    }
    EXPECT_EQ(evdevCodeForKeyCode(200), std::nullopt);
    EXPECT_EQ(keyCodeForEvdevCode(0), std::nullopt);
    for (quint32 code = 0; code < 0x80; ++code) {
        if (const auto evdev = evdevCodeForKeyCode(code)) {
            EXPECT_EQ(keyCodeForEvdevCode(*evdev), code) << "one position, one key: " << code;
        }
    }
}

TEST(KeyCodesTest, namedQtKeysAndModifiersTakeTheStoredVocabulary)
{
    EXPECT_EQ(keyCodeForQtKey(Qt::Key_Return, Qt::NoModifier), 0x24u);
    EXPECT_EQ(keyCodeForQtKey(Qt::Key_Enter, Qt::KeypadModifier), 0x4Cu);
    EXPECT_EQ(keyCodeForQtKey(Qt::Key_Enter, Qt::NoModifier), 0x24u) << "Enter off the keypad is Return";
    EXPECT_EQ(keyCodeForQtKey(Qt::Key_Backtab, Qt::ShiftModifier), 0x30u) << "Shift-Tab is still Tab";
    EXPECT_EQ(keyCodeForQtKey(Qt::Key_PageDown, Qt::NoModifier), 0x79u);
    EXPECT_EQ(keyCodeForQtKey(Qt::Key_Up, Qt::KeypadModifier), 0x7Eu);
    EXPECT_EQ(keyCodeForQtKey(Qt::Key_A, Qt::NoModifier), std::nullopt) << "typing keys go by position";

    EXPECT_EQ(keyFlagsForQtModifiers(Qt::ControlModifier), keyFlag::command);
    EXPECT_EQ(keyFlagsForQtModifiers(Qt::MetaModifier), keyFlag::control);
    EXPECT_EQ(keyFlagsForQtModifiers(Qt::AltModifier | Qt::ShiftModifier), keyFlag::option | keyFlag::shift);
}

TEST(XkbKeyboardLayoutTest, namesKeysByWhatTheLayoutTypes)
{
    const XkbKeyboardLayout layout; // no X display in tests: the default US layout
    EXPECT_EQ(layout.displayText(0x00), QStringLiteral("a"));
    EXPECT_EQ(layout.displayText(0x2B), QStringLiteral(","));
    EXPECT_EQ(layout.displayText(0x24), std::nullopt) << "Return types a control character";
    EXPECT_EQ(layout.displayText(200), std::nullopt);
}

} // namespace
} // namespace quorvel
