#include "model/app_action.h"

#include <gtest/gtest.h>

#include <QSet>

namespace quorvel {
namespace {

TEST(AppActionTest, everyActionHasItsTitlesSymbolAndLetter)
{
    const struct {
        AppAction action;
        const char* raw;
        const char* menu;
        const char* settings;
        const char* label;
        const char* symbol;
        const char* letter;
    } table[] = {
        {AppAction::screenshot, "screenshot", "Screenshot an Area", "Screenshot an area", "Area of the screen",
         "viewfinder", "S"},
        {AppAction::record, "record", "Record an Area", "Record an area", "Recording of an area", "record.circle", "R"},
        {AppAction::file, "file", "Send a File or Video…", "Send a file or video", "File or video…", "doc", "F"},
        {AppAction::dictate, "dictate", "Dictate", "Dictate", "Dictation", "mic", "D"},
        {AppAction::voiceCommand, "voiceCommand", "Voice Command", "Voice command", "Voice command", "waveform", "C"},
        {AppAction::selection, "selection", "Send Selected Text", "Send selected text", "Selected text", "text.cursor",
         "T"},
        {AppAction::page, "page", "Send This Web Page", "Send this web page", "This page", "link", "L"},
        {AppAction::palette, "palette", "Open the Send List", "Open the Send list", "", "keyboard", ""},
        {AppAction::window, "window", "Screenshot a Window", "Screenshot a window", "A window", "macwindow", "W"},
        {AppAction::fullScreen, "fullScreen", "Screenshot the Whole Screen", "Screenshot the whole screen",
         "Whole screen", "display", "E"},
        {AppAction::clipboard, "clipboard", "Send the Clipboard", "Send the clipboard", "Clipboard", "doc.on.clipboard",
         "V"},
        {AppAction::textFromArea, "textFromArea", "Text from an Area", "Text from an area", "Text from an area",
         "text.viewfinder", "O"},
        {AppAction::selectionWithLink, "selectionWithLink", "Send Selected Text with Its Link",
         "Send selected text with its link", "Selected text with link", "text.quote", "K"},
        {AppAction::screenshotToClipboard, "screenshotToClipboard", "Screenshot an Area to the Clipboard",
         "Screenshot an area to the clipboard", "Area to the clipboard", "doc.on.clipboard", ""},
        {AppAction::longScreenshot, "longScreenshot", "Screenshot the Whole Page", "Screenshot the whole page",
         "Whole page", "arrow.down.doc", "P"},
        {AppAction::repeatLast, "repeatLast", "Repeat the Last Action", "Repeat the last action",
         "The last action again", "arrow.clockwise", ""},
        {AppAction::screenshotMarkup, "screenshotMarkup", "Screenshot an Area and Mark It Up",
         "Screenshot an area and mark it up", "Area, marked up", "pencil.tip.crop.circle", ""},
    };
    const auto cases = allCases<AppAction>();
    ASSERT_EQ(cases.size(), std::size(table));
    QSet<QString> letters;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& row = table[i];
        EXPECT_EQ(cases[i], row.action) << "declaration order";
        EXPECT_EQ(rawValue(row.action), QString::fromUtf8(row.raw));
        EXPECT_EQ(menuTitle(row.action), QString::fromUtf8(row.menu));
        EXPECT_EQ(settingsTitle(row.action), QString::fromUtf8(row.settings));
        EXPECT_EQ(shortLabel(row.action), QString::fromUtf8(row.label));
        EXPECT_EQ(symbolName(row.action), QString::fromUtf8(row.symbol));
        EXPECT_EQ(letter(row.action), QString::fromUtf8(row.letter));
        if (!letter(row.action).isEmpty()) {
            EXPECT_FALSE(letters.contains(letter(row.action))) << "letters are unique";
            letters.insert(letter(row.action));
        }
    }
}

TEST(AppActionTest, rawValuesReadExactly)
{
    EXPECT_EQ(fromRawValue<AppAction>(QStringLiteral("screenshotMarkup")), AppAction::screenshotMarkup);
    EXPECT_EQ(fromRawValue<AppAction>(QStringLiteral("Screenshot")), std::nullopt);
    EXPECT_EQ(fromRawValue<AppAction>(QStringLiteral("screenshot ")), std::nullopt);
    EXPECT_EQ(fromRawValue<AppAction>(QString()), std::nullopt);
}

} // namespace
} // namespace quorvel
