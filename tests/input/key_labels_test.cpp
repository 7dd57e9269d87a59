#include "input/key_labels.h"
#include "platform/sim/sim_keyboard_layout.h"

#include <gtest/gtest.h>

namespace quorvel::test {
namespace {

using Text = std::optional<QString>;

TEST(KeyLabelsTest, aLabelComesFromTheTypedTextThenTheLayoutThenThePosition)
{
    sim::SimKeyboardLayout us;
    sim::SimKeyboardLayout azerty;
    azerty.setText(12, QStringLiteral("a"));
    azerty.setText(0, QStringLiteral("q"));
    azerty.setText(18, QStringLiteral("&"));
    sim::SimKeyboardLayout nothing;
    nothing.clear();
    sim::SimKeyboardLayout accented;
    accented.setText(0, QStringLiteral("é"));

    struct Case {
        const char* name;
        quint16 keyCode;
        Text typed;
        const sim::SimKeyboardLayout& layout;
        Text label;
    };
    const Case cases[] = {
        {"typed on AZERTY", 12, QStringLiteral("a"), azerty, QStringLiteral("A")},
        {"the layout without typed text", 12, std::nullopt, azerty, QStringLiteral("A")},
        {"the position without a layout", 12, std::nullopt, nothing, QStringLiteral("Q")},
        {"a sign typed", 18, QStringLiteral("&"), azerty, QStringLiteral("&")},
        {"the keypad plus by position", 69, std::nullopt, nothing, QStringLiteral("+")},
        {"an accented letter falls back to the layout", 0, QStringLiteral("é"), us, QStringLiteral("A")},
        {"an accented layout falls back to the position", 0, QStringLiteral("é"), accented, QStringLiteral("A")},
        {"two characters are no label", 0, QStringLiteral("ab"), nothing, QStringLiteral("A")},
        {"a letter with a combining mark is one character", 0, QStringLiteral("e\u0301"), nothing,
         QStringLiteral("E\u0301")},
        {"space", 49, QStringLiteral(" "), us, std::nullopt},
        {"tab", 48, QStringLiteral("\t"), us, std::nullopt},
        {"return", 36, QStringLiteral("\r"), us, std::nullopt},
        {"an arrow", 126, std::nullopt, us, std::nullopt},
    };
    for (const Case& each : cases)
        EXPECT_EQ(keyLabel(each.keyCode, each.typed, each.layout), each.label) << each.name;
}

TEST(KeyLabelsTest, aDigitComesFromThePositionThenFromTheTypedNumber)
{
    struct Case {
        quint16 keyCode;
        Text typed;
        std::optional<int> digit;
    };
    const Case cases[] = {
        {18, QStringLiteral("&"), 1}, // the AZERTY number row
        {29, std::nullopt, 0},
        {92, std::nullopt, 9}, // keypad
        {0, QStringLiteral("+7"), 7},
        {0, QStringLiteral("07"), 7},
        {0, QStringLiteral("-0"), 0},
        {0, QStringLiteral("10"), std::nullopt},
        {0, QStringLiteral("-3"), std::nullopt},
        {0, QStringLiteral("a"), std::nullopt},
        {0, QStringLiteral(" 7"), std::nullopt},
        {0, QStringLiteral("+"), std::nullopt},
        {0, QString(), std::nullopt},
        {0, std::nullopt, std::nullopt},
    };
    for (const Case& each : cases)
        EXPECT_EQ(digitForKey(each.keyCode, each.typed), each.digit)
            << each.keyCode << " " << each.typed.value_or(QStringLiteral("none")).toStdString();
}

} // namespace
} // namespace quorvel::test
