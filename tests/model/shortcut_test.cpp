#include "model/shortcut.h"
#include "support/sim_desktop_test.h"
#include "support/translation_table.h"

#include <QJsonDocument>

namespace quorvel::test {
namespace {

class ShortcutTest : public SimDesktopTest {
protected:
    const KeyboardLayout& layout() { return desktop.keyboardLayout(); }
};

TEST_F(ShortcutTest, showsKeysAsLinuxDoesInQtsOrder)
{
    const struct {
        Shortcut shortcut;
        const char* text;
        const char* keys; // one cap each, split at "|"
    } cases[] = {
        {{19, modifierMask::command | modifierMask::shift}, "Ctrl+Shift+2", "Ctrl|Shift|2"},
        {{40, modifierMask::control | modifierMask::option | modifierMask::shift | modifierMask::command},
         "Super+Ctrl+Alt+Shift+K",
         "Super|Ctrl|Alt|Shift|K"},
        {{1, modifierMask::control | modifierMask::shift}, "Super+Shift+S", "Super|Shift|S"},
        {{19, modifierMask::command | modifierMask::shift | modifierMask::option},
         "Ctrl+Alt+Shift+2",
         "Ctrl|Alt|Shift|2"},
        {{49, modifierMask::option}, "Alt+Space", "Alt|Space"},
        {{36, modifierMask::command}, "Ctrl+Return", "Ctrl|Return"},
        {{43, 0}, ",", ","},
        {{200, modifierMask::command}, "Ctrl+#200", "Ctrl|#200"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(example.shortcut.displayText(layout()), QString::fromUtf8(example.text));
        EXPECT_EQ(example.shortcut.keyNames(layout()).join(QLatin1Char('|')), QString::fromUtf8(example.keys))
            << example.text;
    }
}

TEST(ChordTextTest, aBareChordReadsAsOnLinuxAndIsFoundInText)
{
    EXPECT_EQ(chordText(modifierMask::command, QStringLiteral("V")), QStringLiteral("Ctrl+V"));
    EXPECT_EQ(chordText(modifierMask::command | modifierMask::shift, QStringLiteral("V")),
              QStringLiteral("Ctrl+Shift+V"));
    EXPECT_EQ(chordText(0, QStringLiteral("Esc")), QStringLiteral("Esc"));
    EXPECT_EQ(modifierNames(modifierMask::shift), QStringList{QStringLiteral("Shift")});
    EXPECT_TRUE(modifierNames(0).isEmpty());

    const struct {
        const char* text;
        bool holds;
    } cases[] = {
        {"Ctrl+Shift+2", true}, {"(Super+K)", true}, {"Alt+Space", true}, {"Shift+letter", true}, {"Ctrl", false},
        {"C++", false},         {"Press", false},    {"Return", false},   {"ctrl+v", false},      {"Shift-2", false},
    };
    for (const auto& example : cases)
        EXPECT_EQ(holdsChord(QString::fromUtf8(example.text)), example.holds) << example.text;
}

TEST(ChordTextTest, keyNamesAreTranslatedButFunctionKeysAndLettersNever)
{
    const ScopedTranslations german({{QStringLiteral("Ctrl"), QStringLiteral("Strg")},
                                     {QStringLiteral("Shift"), QStringLiteral("Umschalt")},
                                     {QStringLiteral("Esc"), QStringLiteral("Abbr")},
                                     {QStringLiteral("F5"), QStringLiteral("wrong")},
                                     {QStringLiteral("V"), QStringLiteral("wrong")}});
    EXPECT_EQ(chordText(modifierMask::command | modifierMask::shift, QStringLiteral("V")),
              QStringLiteral("Strg+Umschalt+V"));
    EXPECT_EQ(Shortcut::specialKeyName(53), QStringLiteral("Abbr"));
    EXPECT_EQ(Shortcut::specialKeyName(96), QStringLiteral("F5"));
    EXPECT_TRUE(holdsChord(QStringLiteral("Strg+V")));
    EXPECT_FALSE(holdsChord(QStringLiteral("Ctrl+V"))) << "the chord is found as the user reads it";
}

TEST_F(ShortcutTest, keyNamesComeFromTheSpecialTableThenTheLayoutThenTheCode)
{
    const struct {
        quint32 keyCode;
        const char* name;
    } cases[] = {
        {49, "Space"}, {36, "Return"},  {48, "Tab"},         {51, "Backspace"}, {117, "Del"},  {53, "Esc"},
        {123, "Left"}, {124, "Right"},  {126, "Up"},         {125, "Down"},     {115, "Home"}, {119, "End"},
        {116, "PgUp"}, {121, "PgDown"}, {122, "F1"},         {90, "F20"},       {64, "F17"},   {0, "A"},
        {18, "1"},     {200, "#200"},   {0x10000, "#65536"},
    };
    for (const auto& example : cases)
        EXPECT_EQ(Shortcut::keyName(example.keyCode, layout()), QString::fromUtf8(example.name)) << example.keyCode;
    EXPECT_EQ(Shortcut::specialKeyName(0), std::nullopt) << "a key that types a character needs the layout";

    desktop.keyboard().setText(12, QStringLiteral("ą"));
    EXPECT_EQ(Shortcut::keyName(12, layout()), QStringLiteral("Ą"));
    EXPECT_EQ(Shortcut::keyName(0x10000, layout()), QStringLiteral("#65536")) << "beyond what a layout translates";
}

TEST_F(ShortcutTest, aKeyPressBecomesAShortcutIgnoringOtherFlags)
{
    const KeyPress press{
        9, keyFlag::command | keyFlag::shift | keyFlag::capsLock | keyFlag::function | keyFlag::numericPad};
    EXPECT_EQ(Shortcut::fromKeyPress(press), (Shortcut{9, modifierMask::command | modifierMask::shift}));
    EXPECT_EQ(Shortcut::fromKeyPress({9, keyFlag::control | keyFlag::option}),
              (Shortcut{9, modifierMask::control | modifierMask::option}));
    EXPECT_EQ(Shortcut::heldModifiersText(keyFlag::shift | keyFlag::command | keyFlag::capsLock),
              QStringLiteral("Ctrl+Shift+"));
    EXPECT_EQ(Shortcut::heldModifiersText(keyFlag::control), QStringLiteral("Super+"));
    EXPECT_EQ(Shortcut::heldModifiersText(keyFlag::capsLock), QString());
    const auto entries = Shortcut{9, modifierMask::option | modifierMask::command}.modifierEntries();
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].name, QStringLiteral("Ctrl"));
    EXPECT_EQ(entries[0].flag, keyFlag::command);
    EXPECT_EQ(entries[1].name, QStringLiteral("Alt"));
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
