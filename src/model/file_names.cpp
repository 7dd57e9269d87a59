#include "model/file_names.h"

#include "model/localized_text.h"

#include <QCalendar>
#include <QLocale>
#include <QTextBoundaryFinder>
#include <QUrl>

#include <string>

namespace quorvel {

namespace {

constexpr qsizetype maximumNamePartLength = 30;

bool isLineBreak(char32_t scalar)
{
    return (scalar >= 0x000A && scalar <= 0x000D) || scalar == 0x0085 || scalar == 0x2028 || scalar == 0x2029;
}

bool isControlOrFormat(char32_t scalar)
{
    const auto category = QChar::category(scalar);
    return category == QChar::Other_Control || category == QChar::Other_Format;
}

bool isUnsafeInFileName(char32_t scalar)
{
    static const std::u32string punctuation = U"/\\:\"'`$*?<>|;&!#%{}[]~";
    return punctuation.find(scalar) != std::u32string::npos || isControlOrFormat(scalar) || isLineBreak(scalar);
}

QString fromScalars(const std::u32string& scalars)
{
    return QString::fromUcs4(scalars.data(), qsizetype(scalars.size()));
}

template <typename Predicate> QString trimmedWhere(const QString& text, Predicate isTrimmed)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isTrimmed(text.at(start)))
        ++start;
    while (end > start && isTrimmed(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

} // namespace

QString fileNameDate(const QDateTime& date)
{
    return QLocale::c().toString(date.toLocalTime(), u"yyyy-MM-dd HH.mm.ss", QCalendar(QCalendar::System::Gregorian));
}

std::optional<QString> linkHost(const QString& address)
{
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return std::nullopt;
    QString host = url.host().toLower();
    if (host.isEmpty())
        return std::nullopt;
    if (host.startsWith(QLatin1String("www.")))
        host.remove(0, 4);
    return host;
}

QString safeNamePart(const QString& text)
{
    std::u32string cleaned;
    for (char32_t scalar : text.toUcs4())
        cleaned.push_back(isUnsafeInFileName(scalar) ? U' ' : scalar);
    QString name = splitOnWhitespace(fromScalars(cleaned)).join(QLatin1Char(' '));
    qsizetype dots = 0;
    while (dots < name.size() && name.at(dots) == QLatin1Char('.'))
        ++dots;
    name.remove(0, dots);
    // Cutting may leave a space at the end again.
    return trimmedWhere(leftCharacters(name, maximumNamePartLength),
                        [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); });
}

QString defaultFileName(const std::optional<QString>& sourceName, const QDateTime& date, bool recording,
                        std::optional<FileCounter> counter)
{
    // File names never get the one-letter-word rule: no-break spaces do not belong there.
    QStringList pieces{recording ? Translations::lookup(QStringLiteral("Quorvel Recording"))
                                 : QStringLiteral("Quorvel")};
    if (sourceName) {
        const QString part = safeNamePart(*sourceName);
        if (!part.isEmpty())
            pieces.append(part);
    }
    pieces.append(fileNameDate(date));
    if (counter)
        pieces.append(localizedFormatPlain(QStringLiteral("%@ of %@"),
                                           {QString::number(counter->index), QString::number(counter->total)}));
    return pieces.join(QLatin1Char(' '));
}

QStringList splitOnWhitespace(QStringView text)
{
    QStringList words;
    std::u32string word;
    for (char32_t scalar : text.toUcs4()) {
        if (!QChar::isSpace(scalar)) {
            word.push_back(scalar);
        } else if (!word.empty()) {
            words.append(fromScalars(word));
            word.clear();
        }
    }
    if (!word.empty())
        words.append(fromScalars(word));
    return words;
}

QString singleLineText(const QString& text)
{
    std::u32string line;
    for (char32_t scalar : text.toUcs4()) {
        if (scalar == U'\t' || scalar == U'\n' || scalar == U'\r')
            line.push_back(U' ');
        else if (!isControlOrFormat(scalar))
            line.push_back(scalar);
    }
    // Tabs are spaces by now, and line separators are no white space on one line.
    return trimmedWhere(fromScalars(line), [](QChar c) { return c.category() == QChar::Separator_Space; });
}

qsizetype characterCount(const QString& text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString leftCharacters(const QString& text, qsizetype count)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            return text;
        end = next;
    }
    return text.left(end);
}

} // namespace quorvel
