#include "capture/text/private_ranges.h"

#include "capture/private_text.h"

#include <QRegularExpression>

#include <algorithm>

namespace quorvel {

namespace {

// Unicode-aware digits and word boundaries, as recognised text may hold any script.
QRegularExpression pattern(const char* source)
{
    return QRegularExpression(QString::fromLatin1(source), QRegularExpression::UseUnicodePropertiesOption);
}

const QRegularExpression& emailPattern()
{
    static const QRegularExpression expression =
        pattern(R"([A-Za-z0-9._%+-]+@[A-Za-z0-9-]+(?:\.[A-Za-z0-9-]+)*\.[A-Za-z]{2,})");
    return expression;
}

const QRegularExpression& cardPattern()
{
    static const QRegularExpression expression = pattern(R"((?<![\d])(?:\d[ -]?){12,18}\d(?![\d]))");
    return expression;
}

const QRegularExpression& ibanPattern()
{
    static const QRegularExpression expression = pattern(R"(\b[A-Z]{2}\d{2}(?: ?[A-Z0-9]){11,30}\b)");
    return expression;
}

// Quotes and brackets around a word, and punctuation after it, are not part of a secret.
const QString wordStartTrim = QStringLiteral("\"'`([{<,;:");
const QString wordEndTrim = QStringLiteral("\"'`)]}>,;:.");

TextRange rangeOf(const QRegularExpressionMatch& match)
{
    return {match.capturedStart(), match.capturedLength()};
}

bool isCardNumber(const QString& matched)
{
    QString digits;
    for (const QChar character : matched) {
        if (character.isNumber())
            digits.append(character);
    }
    return digits.size() >= 13 && digits.size() <= 19 && luhnValid(digits);
}

// The pattern also takes the words that follow an account number ("EUR", a bank code), which
// would spoil its check digits: the longest prefix that ends a group and checks out is the number.
qsizetype validIbanLength(const QString& matched)
{
    for (qsizetype end = matched.size(); end > 0; end = matched.lastIndexOf(QLatin1Char(' '), end - 1)) {
        if (ibanValid(matched.left(end)))
            return end;
    }
    return 0;
}

QList<TextRange> secretWords(const QString& line)
{
    QList<TextRange> ranges;
    qsizetype at = 0;
    while (at < line.size()) {
        if (line.at(at).isSpace()) {
            ++at;
            continue;
        }
        qsizetype start = at;
        while (at < line.size() && !line.at(at).isSpace())
            ++at;
        qsizetype end = at;
        while (start < end && wordStartTrim.contains(line.at(start)))
            ++start;
        while (start < end && wordEndTrim.contains(line.at(end - 1)))
            --end;
        if (start < end && looksPrivate(line.mid(start, end - start)))
            ranges.append({start, end - start});
    }
    return ranges;
}

} // namespace

QList<TextRange> findPrivateRanges(const QString& line)
{
    QList<TextRange> ranges;
    for (auto matches = emailPattern().globalMatch(line); matches.hasNext();)
        ranges.append(rangeOf(matches.next()));
    for (auto matches = cardPattern().globalMatch(line); matches.hasNext();) {
        const QRegularExpressionMatch match = matches.next();
        if (isCardNumber(match.captured()))
            ranges.append(rangeOf(match));
    }
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch match = ibanPattern().match(line, from);
        if (!match.hasMatch())
            break;
        const qsizetype length = validIbanLength(match.captured());
        if (length > 0)
            ranges.append({match.capturedStart(), length});
        // After an account number, the words it swallowed may start the next one.
        from = match.capturedStart() + std::max<qsizetype>(length, 1);
    }
    ranges.append(secretWords(line));
    return mergeRanges(std::move(ranges));
}

QList<TextRange> mergeRanges(QList<TextRange> ranges)
{
    std::stable_sort(ranges.begin(), ranges.end(),
                     [](const TextRange& a, const TextRange& b) { return a.start < b.start; });
    QList<TextRange> merged;
    for (const TextRange& range : ranges) {
        if (!merged.isEmpty() && range.start <= merged.last().end())
            merged.last().length = std::max(merged.last().end(), range.end()) - merged.last().start;
        else
            merged.append(range);
    }
    return merged;
}

bool luhnValid(const QString& digits)
{
    int sum = 0;
    for (qsizetype position = 0; position < digits.size(); ++position) {
        int value = digits.at(digits.size() - 1 - position).digitValue();
        if (value < 0)
            return false;
        if (position % 2 == 1) {
            value *= 2;
            if (value >= 10)
                value -= 9;
        }
        sum += value;
    }
    return sum % 10 == 0;
}

bool ibanValid(const QString& text)
{
    QString compact = text;
    compact.remove(QLatin1Char(' '));
    compact = compact.toUpper();
    if (compact.size() < 15 || compact.size() > 34)
        return false;
    const QString rearranged = compact.mid(4) + compact.left(4);
    int remainder = 0;
    for (const QChar character : rearranged) {
        int value = character.digitValue();
        if (value < 0) {
            if (character < QLatin1Char('A') || character > QLatin1Char('Z'))
                return false;
            value = character.unicode() - 55;
        }
        for (const QChar digit : QString::number(value))
            remainder = (remainder * 10 + digit.digitValue()) % 97;
    }
    return remainder == 1;
}

} // namespace quorvel
