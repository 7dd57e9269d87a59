#include "review/markup/mark.h"

#include "model/localized_text.h"

namespace quorvel {

namespace {

struct KindTexts {
    Mark::Kind kind;
    const char* raw;
    const char* title;
    char letter;
    const char* symbol;
};

constexpr KindTexts kindTable[] = {
    {Mark::Kind::arrow, "arrow", "Arrow", 'A', "arrow.up.right"},
    {Mark::Kind::box, "box", "Box", 'B', "rectangle"},
    {Mark::Kind::highlight, "highlight", "Highlight", 'H', "highlighter"},
    {Mark::Kind::text, "text", "Text", 'T', "textformat"},
    {Mark::Kind::hide, "hide", "Hide", 'X', "rectangle.fill"},
};

const KindTexts& textsOf(Mark::Kind kind)
{
    for (const KindTexts& texts : kindTable)
        if (texts.kind == kind)
            return texts;
    Q_UNREACHABLE();
}

} // namespace

QString rawValue(Mark::Kind kind)
{
    return QString::fromLatin1(textsOf(kind).raw);
}

std::optional<Mark::Kind> markKindFromRawValue(const QString& raw)
{
    for (const KindTexts& texts : kindTable)
        if (raw == QLatin1String(texts.raw))
            return texts.kind;
    return std::nullopt;
}

QString englishTitle(Mark::Kind kind)
{
    return QString::fromLatin1(textsOf(kind).title);
}

QString localizedTitle(Mark::Kind kind)
{
    return localizedText(englishTitle(kind));
}

QString keyLetter(Mark::Kind kind)
{
    return QString(QChar::fromLatin1(textsOf(kind).letter));
}

std::optional<Mark::Kind> markKindForKeyLetter(const QString& letter)
{
    for (const KindTexts& texts : kindTable)
        if (letter == QString(QChar::fromLatin1(texts.letter)))
            return texts.kind;
    return std::nullopt;
}

QString symbolName(Mark::Kind kind)
{
    return QString::fromLatin1(textsOf(kind).symbol);
}

QString toolTip(Mark::Kind kind)
{
    return localizedFormat(QStringLiteral("%@ (%@)"), {localizedTitle(kind), keyLetter(kind)});
}

} // namespace quorvel
