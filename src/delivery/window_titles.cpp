#include "delivery/window_listing.h"
#include "model/file_names.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBoundaryFinder>

namespace quorvel {

namespace {

constexpr qsizetype longestTitle = 32;
constexpr qsizetype cutTitle = 31;

QString trimSpacesAndTabs(const QString& text)
{
    const auto isSpaceOrTab = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isSpaceOrTab(text.at(start)))
        ++start;
    while (end > start && isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// Leading bullets, odd dots, emoji and marks go; letters, digits and the openings of
// brackets, quotes, paths and file names stay.
QString cleanPiece(const QString& piece)
{
    static const QString keptOpenings = QStringLiteral("(\"'[~/.");
    QString text = trimSpacesAndTabs(piece);
    while (!text.isEmpty()) {
        const char32_t first = text.toUcs4().constFirst();
        if (QChar::isLetterOrNumber(first) || (first < 0x80 && keptOpenings.contains(QChar(first))))
            break;
        text.remove(0, QChar::requiresSurrogates(first) ? 2 : 1);
    }
    return trimSpacesAndTabs(text);
}

// The first `count` characters as the user counts them, so no emoji is cut in half.
QString firstCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0)
            break;
        end = next;
    }
    return text.left(end);
}

} // namespace

QString displayTitle(const QString& title, const QString& applicationName)
{
    static const QRegularExpression dashesAndBars(QStringLiteral("[\\x{2014}\\x{2013}|]"));
    static const QRegularExpression size(QStringLiteral("^\\d+\\x{00d7}\\d+$"));
    QStringList pieces;
    for (const QString& piece : title.split(dashesAndBars))
        for (const QString& part : piece.split(QStringLiteral(" - ")))
            pieces.append(cleanPiece(part));
    pieces.removeIf([&](const QString& piece) {
        return piece.isEmpty() || piece.compare(applicationName, Qt::CaseInsensitive) == 0 ||
            size.match(piece).hasMatch();
    });
    if (pieces.isEmpty())
        pieces.append(cleanPiece(title));
    const QString joined = pieces.join(QStringLiteral(" \u00b7 "));
    if (characterCount(joined) < longestTitle + 1)
        return joined;
    return trimSpacesAndTabs(firstCharacters(joined, cutTitle)) + QStringLiteral("\u2026");
}

} // namespace quorvel
