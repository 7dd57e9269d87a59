#include "model/localized_text.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace quorvel {

namespace {

QMutex tableMutex;
QHash<QString, QString> currentTable;

const QString manySuffix = QStringLiteral(" [many]");
const QString fewSuffix = QStringLiteral(" [few]");
const QString nameSuffix = QStringLiteral(" [name]");

QString translatedOrSelf(const QString& key)
{
    const QString found = Translations::lookup(key);
    return found != key ? bindOneLetterWords(found) : key;
}

// As printf with a locale: the locale's decimal point, never group separators.
QString formatReal(double value, int precision, const QLocale* locale)
{
    if (!locale)
        return QString::number(value, 'f', precision);
    QLocale plain = *locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    return plain.toString(value, 'f', precision);
}

} // namespace

void Translations::install(QHash<QString, QString> table)
{
    QMutexLocker lock(&tableMutex);
    currentTable = std::move(table);
}

void Translations::installForLocale(const QLocale& locale)
{
    for (QString language : locale.uiLanguages()) {
        language.replace(QLatin1Char('-'), QLatin1Char('_'));
        for (const QString& candidate : {language, language.section(QLatin1Char('_'), 0, 0)}) {
            QFile file(QStringLiteral(":/translations/%1.json").arg(candidate));
            if (!file.open(QIODevice::ReadOnly))
                continue;
            QHash<QString, QString> table;
            const QJsonObject object = QJsonDocument::fromJson(file.readAll()).object();
            for (auto it = object.begin(); it != object.end(); ++it)
                if (it.value().isString())
                    table.insert(it.key(), it.value().toString());
            install(std::move(table));
            return;
        }
    }
    install({});
}

QString Translations::lookup(const QString& key)
{
    QMutexLocker lock(&tableMutex);
    return currentTable.value(key, key);
}

QString localizedText(const QString& key)
{
    return translatedOrSelf(key);
}

QString localizedFormat(const QString& key, std::initializer_list<FormatArgument> arguments)
{
    const QLocale locale;
    return formatText(localizedText(key), arguments, &locale);
}

QString localizedFormatPlain(const QString& key, std::initializer_list<FormatArgument> arguments)
{
    const QLocale locale;
    return formatText(Translations::lookup(key), arguments, &locale);
}

QString localizedPlural(qint64 count, const QString& one, const QString& other)
{
    const QString manyKey = other + manySuffix;
    if (Translations::lookup(manyKey) == manyKey)
        return count == 1 ? one : formatText(other, {count});

    if (count == 1)
        return localizedText(one);
    // C++'s remainder keeps the sign of the count, so every negative count is "many".
    const qint64 lastDigit = count % 10;
    const qint64 lastTwo = count % 100;
    const bool few = lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14);
    const QString formKey = other + (few ? fewSuffix : manySuffix);
    QString form = translatedOrSelf(formKey);
    // A language may translate only the "many" form; its text is the sound fallback
    // for "few" rather than the raw key.
    if (few && form == formKey)
        form = translatedOrSelf(manyKey);
    return formatText(form, {count});
}

QString localizedNameForm(const QString& key)
{
    const QString nameKey = key + nameSuffix;
    const QString found = translatedOrSelf(nameKey);
    return found != nameKey ? found : localizedText(key);
}

QString bindOneLetterWords(const QString& text)
{
    if (!text.contains(QLatin1Char(' ')))
        return text;
    static const QRegularExpression oneLetterWord(QStringLiteral("(?<![\\p{L}\\p{N}])([wzioauWZIOAU]) "));
    QString bound = text;
    bound.replace(oneLetterWord, QStringLiteral("\\1") + QChar(0x00A0));
    return bound;
}

QString formatText(const QString& format, const QList<FormatArgument>& arguments, const QLocale* locale)
{
    static const QRegularExpression placeholder(
        QStringLiteral("%(?:(\\d+)\\$)?(?:\\.(\\d+))?(@|d|ld|lld|u|lu|llu|f|%)"));
    QString result;
    qsizetype copiedUpTo = 0;
    qsizetype nextArgument = 0;
    auto matches = placeholder.globalMatch(format);
    while (matches.hasNext()) {
        const auto match = matches.next();
        result += QStringView(format).mid(copiedUpTo, match.capturedStart() - copiedUpTo);
        copiedUpTo = match.capturedEnd();
        const QString conversion = match.captured(3);
        if (conversion == QLatin1String("%")) {
            result += QLatin1Char('%');
            continue;
        }
        const qsizetype index = match.captured(1).isEmpty() ? nextArgument++ : match.captured(1).toLongLong() - 1;
        if (index < 0 || index >= arguments.size())
            continue; // a missing argument shows as nothing rather than as garbage
        const QVariant& argument = arguments.at(index);
        if (conversion == QLatin1String("@")) {
            result += argument.toString();
        } else if (conversion == QLatin1String("f")) {
            const int precision = match.captured(2).isEmpty() ? 6 : match.captured(2).toInt();
            result += formatReal(argument.toDouble(), precision, locale);
        } else {
            result += QString::number(argument.toLongLong());
        }
    }
    result += QStringView(format).mid(copiedUpTo);
    return result;
}

} // namespace quorvel
