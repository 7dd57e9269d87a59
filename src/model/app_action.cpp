#include "model/app_action.h"

#include "model/localized_text.h"

#include <algorithm>
#include <optional>

namespace quorvel {

namespace {

struct ActionTexts {
    const char* menuTitle;
    const char* settingsTitle;
    const char* shortLabel;
    const char* symbol;
    const char* letter;
};

const ActionTexts& textsOf(AppAction action)
{
    // In declaration order.
    static const ActionTexts table[] = {
        {"Screenshot an Area", "Screenshot an area", "Area of the screen", "viewfinder", "S"},
        {"Record an Area", "Record an area", "Recording of an area", "record.circle", "R"},
        {"Send a File or Video…", "Send a file or video", "File or video…", "doc", "F"},
        {"Dictate", "Dictate", "Dictation", "mic", "D"},
        {"Voice Command", "Voice command", "Voice command", "waveform", "C"},
        {"Send Selected Text", "Send selected text", "Selected text", "text.cursor", "T"},
        {"Send This Web Page", "Send this web page", "This page", "link", "L"},
        {"Open the Send List", "Open the Send list", "", "keyboard", ""},
        {"Screenshot a Window", "Screenshot a window", "A window", "macwindow", "W"},
        {"Screenshot the Whole Screen", "Screenshot the whole screen", "Whole screen", "display", "E"},
        {"Send the Clipboard", "Send the clipboard", "Clipboard", "doc.on.clipboard", "V"},
        {"Text from an Area", "Text from an area", "Text from an area", "text.viewfinder", "O"},
        {"Send Selected Text with Its Link", "Send selected text with its link", "Selected text with link",
         "text.quote", "K"},
        {"Screenshot an Area to the Clipboard", "Screenshot an area to the clipboard", "Area to the clipboard",
         "doc.on.clipboard", ""},
        {"Screenshot the Whole Page", "Screenshot the whole page", "Whole page", "arrow.down.doc", "P"},
        {"Repeat the Last Action", "Repeat the last action", "The last action again", "arrow.clockwise", ""},
        {"Screenshot an Area and Mark It Up", "Screenshot an area and mark it up", "Area, marked up",
         "pencil.tip.crop.circle", ""},
    };
    static_assert(std::size(table) == RawValues<AppAction>::table.size());
    return table[static_cast<std::size_t>(action)];
}

} // namespace

QString menuTitle(AppAction action)
{
    return localizedText(QString::fromUtf8(textsOf(action).menuTitle));
}

QString settingsTitle(AppAction action)
{
    return localizedText(QString::fromUtf8(textsOf(action).settingsTitle));
}

QString shortLabel(AppAction action)
{
    return localizedText(QString::fromUtf8(textsOf(action).shortLabel));
}

QString symbolName(AppAction action)
{
    return QString::fromLatin1(textsOf(action).symbol);
}

QString letter(AppAction action)
{
    return QString::fromLatin1(textsOf(action).letter);
}

QList<AppAction> availableActions(bool extra, const QSet<Feature>& features)
{
    struct Offer {
        AppAction action;
        std::optional<Feature> needs; // none: always offered
    };
    static const Offer base[] = {
        {AppAction::screenshot, Feature::screenshots},
        {AppAction::window, Feature::screenshots},
        {AppAction::fullScreen, Feature::screenshots},
        {AppAction::longScreenshot, Feature::screenshots},
        {AppAction::textFromArea, Feature::screenshots},
        {AppAction::record, Feature::recordings},
        {AppAction::selection, Feature::text},
        {AppAction::clipboard, std::nullopt},
        {AppAction::file, Feature::files},
        {AppAction::dictate, Feature::voice},
        {AppAction::voiceCommand, Feature::voice},
    };
    static const Offer pageActions[] = {
        {AppAction::page, Feature::pages},
        {AppAction::selectionWithLink, Feature::pages},
    };
    QList<AppAction> offered;
    const auto offer = [&](const Offer& entry) {
        if (!entry.needs || features.contains(*entry.needs))
            offered.append(entry.action);
    };
    std::for_each(std::begin(base), std::end(base), offer);
    if (extra)
        std::for_each(std::begin(pageActions), std::end(pageActions), offer);
    return offered;
}

} // namespace quorvel
