#include "capture/private_text.h"
#include "model/line_breaks.h"

#include <QSet>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <algorithm>
#include <array>

namespace quorvel {

namespace {

// Every line of a text is searched, however long, so a pasted configuration file with a
// key in it is found; past this size the search would cost too much, and the text counts
// as private rather than as safe.
constexpr qsizetype longestSearchedText = 1 << 18;
constexpr qsizetype shortestToken = 16;
constexpr qsizetype shortestUnprefixedToken = 24;
constexpr qsizetype fewestDistinctCharacters = 12;

// Documented prefixes of the access tokens of well-known services.
constexpr std::array<QLatin1StringView, 16> tokenPrefixes = {
    QLatin1StringView("sk-"),         QLatin1StringView("ghp_"),    QLatin1StringView("gho_"),
    QLatin1StringView("ghu_"),        QLatin1StringView("ghs_"),    QLatin1StringView("ghr_"),
    QLatin1StringView("github_pat_"), QLatin1StringView("glpat-"),  QLatin1StringView("npm_"),
    QLatin1StringView("sk_live"),     QLatin1StringView("rk_live"), QLatin1StringView("xox"),
    QLatin1StringView("AKIA"),        QLatin1StringView("ASIA"),    QLatin1StringView("AIza"),
    QLatin1StringView("eyJ"),
};

// The user-perceived characters of a text.
QStringList characters(const QString& text)
{
    QStringList result;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end != -1; end = finder.toNextBoundary()) {
        result.append(text.mid(start, end - start));
        start = end;
    }
    return result;
}

QString withoutQuotes(QString value)
{
    const auto isQuote = [](QChar c) { return c == QLatin1Char('"') || c == QLatin1Char('\''); };
    while (!value.isEmpty() && isQuote(value.front()))
        value.remove(0, 1);
    while (!value.isEmpty() && isQuote(value.back()))
        value.chop(1);
    return value;
}

// Whether the text has more than `limit` characters, counting no further than needed.
bool hasMoreCharactersThan(const QString& text, qsizetype limit)
{
    if (text.size() <= limit) // never fewer code units than characters
        return false;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype count = 0; finder.toNextBoundary() != -1;)
        if (++count > limit)
            return true;
    return false;
}

QStringList nonEmptyLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !isLineBreak(text.at(i)))
            continue;
        if (i > start)
            lines.append(text.mid(start, i - start).trimmed()); // no line breaks are left to trim
        start = i + 1;
    }
    return lines;
}

bool carriesPassword(const QString& word)
{
    const QUrl url(word, QUrl::StrictMode);
    return url.isValid() && !url.password().isEmpty();
}

bool hasUpperLowerAndNumber(const QString& word)
{
    bool upper = false;
    bool lower = false;
    bool number = false;
    for (char32_t scalar : word.toUcs4()) {
        upper = upper || QChar::isUpper(scalar);
        lower = lower || QChar::isLower(scalar);
        number = number || QChar::isNumber(scalar);
    }
    return upper && lower && number;
}

} // namespace

bool looksLikeSecretToken(const QString& word)
{
    if (carriesPassword(word))
        return true;
    const QStringList wordCharacters = characters(word);
    if (wordCharacters.size() < shortestToken)
        return false;
    if (std::any_of(word.cbegin(), word.cend(), [](QChar c) { return c.isSpace(); }))
        return false;
    if (word.contains(QLatin1String("://")))
        return false;
    if (std::any_of(tokenPrefixes.cbegin(), tokenPrefixes.cend(),
                    [&](QLatin1StringView prefix) { return word.startsWith(prefix); }))
        return true;
    if (wordCharacters.size() < shortestUnprefixedToken)
        return false;
    if (word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\')))
        return false;
    if (!hasUpperLowerAndNumber(word))
        return false;
    return QSet<QString>(wordCharacters.cbegin(), wordCharacters.cend()).size() >= fewestDistinctCharacters;
}

bool looksPrivate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.contains(QLatin1String("PRIVATE KEY-----")))
        return true;
    if (hasMoreCharactersThan(trimmed, longestSearchedText))
        return true;
    for (const QString& line : nonEmptyLines(trimmed)) {
        if (looksLikeSecretToken(line))
            return true;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (equals >= 0 && !line.contains(QLatin1Char(' ')) &&
            looksLikeSecretToken(withoutQuotes(line.mid(equals + 1))))
            return true;
    }
    return false;
}

} // namespace quorvel
