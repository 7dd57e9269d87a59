#include "model/history/numbered_names.h"

namespace quorvel {

namespace {

// The longest file name Linux file systems take, in bytes.
constexpr qsizetype longestFileName = 255;

// `text` cut at the end, by whole characters, to at most `bytes` bytes of UTF-8.
QString cutToBytes(const QString& text, qsizetype bytes)
{
    qsizetype used = 0;
    qsizetype length = 0;
    while (length < text.size()) {
        // Never half of a pair that makes one character.
        const bool pair =
            text.at(length).isHighSurrogate() && length + 1 < text.size() && text.at(length + 1).isLowSurrogate();
        const qsizetype units = pair ? 2 : 1;
        const qsizetype size = QStringView(text).mid(length, units).toUtf8().size();
        if (used + size > bytes)
            break;
        used += size;
        length += units;
    }
    return text.left(length);
}

} // namespace

QString numberedFileName(const QString& baseName, int number, const QString& extension)
{
    // Joined, not formatted: a "%1" in the name must stay as it is.
    QString ending = number == 1 ? QString() : QLatin1Char(' ') + QString::number(number);
    if (!extension.isEmpty())
        ending += QLatin1Char('.') + extension;
    // A long name (a page's title) is shortened so that the file can be made; its number
    // and extension stay whole.
    const qsizetype room = longestFileName - ending.toUtf8().size();
    QString name = baseName.toUtf8().size() > room ? cutToBytes(baseName, room) : baseName;
    return name + ending;
}

QString baseNameInside(QString name)
{
    if (name.isEmpty())
        return QStringLiteral("Quorvel");
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    name.replace(QChar(0), QLatin1Char('_'));
    for (qsizetype i = 0; i < name.size() && name.at(i) == QLatin1Char('.'); ++i)
        name[i] = QLatin1Char('_');
    return name;
}

} // namespace quorvel
