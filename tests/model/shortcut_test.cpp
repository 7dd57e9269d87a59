#include "model/shortcut.h"
#include "support/sim_desktop_test.h"

#include <QJsonDocument>

namespace quorvel::test {
namespace {

class ShortcutTest : public SimDesktopTest {
protected:
    const KeyboardLayout& layout() { return desktop.keyboardLayout(); }
};

TEST_F(ShortcutTest, showsModifiersCommandFirstThenTheKey)
{
    const Shortcut all{40, modifierMask::control | modifierMask::option | modifierMask::shift | modifierMask::command};
    EXPECT_EQ(all.displayText(layout()), QStringLiteral("⌘⇧⌥⌃K"));
    EXPECT_EQ((Shortcut{1, modifierMask::control | modifierMask::shift}).displayText(layout()), QStringLiteral("⇧⌃S"));
    EXPECT_EQ((Shortcut{43, 0}).displayText(layout()), QStringLiteral(","));
    EXPECT_EQ((Shortcut{49, modifierMask::option}).displayText(layout()), QStringLiteral("⌥Space"));
}

TEST_F(ShortcutTest, keyNamesComeFromTheSpecialTableThenTheLayoutThenTheCode)
{
    const struct {
        quint32 keyCode;
        const char* name;
    } cases[] = {
        {49, "Space"}, {36, "↩"}, {53, "⎋"}, {123, "←"}, {122, "F1"}, {90, "F20"}, {64, "F17"},
        {0, "A"},      {18, "1"}, {200, "#200"}, {0x10000, "#65536"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(Shortcut::keyName(example.keyCode, layout()), QString::fromUtf8(example.name)) << example.keyCode;

    desktop.keyboard().setText(12, QStringLiteral("ą"));
    EXPECT_EQ(Shortcut::keyName(12, layout()), QStringLiteral("Ą"));
    EXPECT_EQ(Shortcut::keyName(0x10000, layout()), QStringLiteral("#65536")) << "beyond what a layout translates";
}

TEST_F(ShortcutTest, aKeyPressBecomesAShortcutIgnoringOtherFlags)
{
    const KeyPress press{9, keyFlag::command | keyFlag::shift | keyFlag::capsLock | keyFlag::function | keyFlag::numericPad};
    EXPECT_EQ(Shortcut::fromKeyPress(press), (Shortcut{9, modifierMask::command | modifierMask::shift}));
    EXPECT_EQ(Shortcut::heldModifierSymbols(keyFlag::control | keyFlag::command | keyFlag::capsLock), QStringLiteral("⌘⌃"));
    EXPECT_EQ(Shortcut::heldModifierSymbols(0), QString());
    const auto entries = Shortcut{9, modifierMask::option | modifierMask::command}.modifierEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].flag, keyFlag::command);
    EXPECT_EQ(entries[1].flag, keyFlag::option);
}

TEST_F(ShortcutTest, jsonRoundTripsAndRejectsWhatIsNotUnsigned32Bit)
{
    const Shortcut shortcut{40, 0x1900};
    EXPECT_EQ(Shortcut::fromJson(shortcut.toJson()), shortcut);
    EXPECT_EQ(Shortcut::fromJson(QJsonDocument::fromJson(R"({"modifiers":256,"keyCode":1,"extra":true})").object()),
              (Shortcut{1, 256}));
    for (const char* bad : {R"({"keyCode":1})", R"({"modifiers":256})", R"({"keyCode":-1,"modifiers":0})",
                            R"({"keyCode":1.5,"modifiers":0})", R"({"keyCode":4294967296,"modifiers":0})",
                            R"({"keyCode":"1","modifiers":0})", R"([1,2])"})
        EXPECT_EQ(Shortcut::fromJson(QJsonDocument::fromJson(bad).isArray()
                                         ? QJsonValue(QJsonDocument::fromJson(bad).array())
                                         : QJsonValue(QJsonDocument::fromJson(bad).object())),
                  std::nullopt)
            << bad;
    EXPECT_EQ(Shortcut::fromJson(QJsonDocument::fromJson(R"({"keyCode":4294967295,"modifiers":0})").object()),
              (Shortcut{4294967295u, 0}));
}

TEST_F(ShortcutTest, equalShortcutsHashAlike)
{
    EXPECT_EQ(qHash(Shortcut{1, 256}), qHash(Shortcut{1, 256}));
    EXPECT_NE((Shortcut{1, 256}), (Shortcut{256, 1}));
}

} // namespace
} // namespace quorvel::test
