#include "input/key_labels.h"

#include "platform/keyboard_layout.h"

#include <QTextBoundaryFinder>

#include <algorithm>

#include <utility>

namespace quorvel {

namespace {

// {key code, digit}: the number row, then the numeric keypad.
constexpr std::pair<quint16, int> digitTable[] = {
    {18, 1}, {19, 2}, {20, 3}, {21, 4}, {23, 5}, {22, 6}, {26, 7}, {28, 8}, {25, 9}, {29, 0},
    {83, 1}, {84, 2}, {85, 3}, {86, 4}, {87, 5}, {88, 6}, {89, 7}, {91, 8}, {92, 9}, {82, 0},
};

// {key code, label} by position on the standard keyboard.
constexpr std::pair<quint16, char> labelTable[] = {
    {0, 'a'},  {11, 'b'}, {8, 'c'},  {2, 'd'},  {14, 'e'}, {3, 'f'},  {5, 'g'},  {4, 'h'},  {34, 'i'}, {38, 'j'},
    {40, 'k'}, {37, 'l'}, {46, 'm'}, {45, 'n'}, {31, 'o'}, {35, 'p'}, {12, 'q'}, {15, 'r'}, {1, 's'},  {17, 't'},
    {32, 'u'}, {9, 'v'},  {13, 'w'}, {7, 'x'},  {16, 'y'}, {6, 'z'},  {18, '1'}, {19, '2'}, {20, '3'}, {21, '4'},
    {23, '5'}, {22, '6'}, {26, '7'}, {28, '8'}, {25, '9'}, {29, '0'}, {24, '='}, {27, '-'}, {69, '+'},
};

// One grapheme whose first character is printable ASCII other than the space.
bool isUsableLabel(const std::optional<QString>& text)
{
    if (!text || text->isEmpty())
        return false;
    const char16_t first = text->at(0).unicode();
    if (first < 33 || first > 126)
        return false;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, *text);
    return graphemes.toNextBoundary() == text->size();
}

} // namespace

std::optional<QString> keyLabel(quint16 keyCode, const std::optional<QString>& characters, const KeyboardLayout& layout)
{
    if (isUsableLabel(characters))
        return characters->toUpper();
    const std::optional<QString> layoutCharacter = layout.displayText(keyCode);
    if (isUsableLabel(layoutCharacter))
        return layoutCharacter->toUpper();
    for (const auto& [code, label] : labelTable)
        if (code == keyCode)
            return QString(QChar::fromLatin1(label)).toUpper();
    return std::nullopt;
}

std::optional<int> digitForKey(quint16 keyCode, const std::optional<QString>& characters)
{
    for (const auto& [code, digit] : digitTable)
        if (code == keyCode)
            return digit;
    if (!characters || characters->isEmpty())
        return std::nullopt;
    // A sign, then ASCII digits only; QString::toLongLong alone would allow blanks.
    QStringView digits(*characters);
    if (digits.startsWith(u'+') || digits.startsWith(u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty() || !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
        return std::nullopt;
    bool readable = false;
    const qlonglong value = characters->toLongLong(&readable, 10);
    if (!readable || value < 0 || value > 9)
        return std::nullopt;
    return int(value);
}

} // namespace quorvel
