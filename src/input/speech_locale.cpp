#include "input/speech_locale.h"

#include <QRegularExpression>
#include <QStringList>

namespace quorvel {

SpeechLocale::SpeechLocale(const QString& identifier)
{
    static const QRegularExpression separators(QStringLiteral("[-_]"));
    static const QRegularExpression regionSubtag(QStringLiteral("^([A-Za-z]{2}|[0-9]{3})$"));
    const QStringList subtags = identifier.trimmed().split(separators, Qt::SkipEmptyParts);
    bcp47 = subtags.join(QLatin1Char('-'));
    if (subtags.isEmpty())
        return;
    languageCode = subtags.first().toLower();
    for (qsizetype index = 1; index < subtags.size(); ++index) {
        if (regionSubtag.match(subtags[index]).hasMatch()) {
            regionCode = subtags[index].toUpper();
            break;
        }
    }
}

} // namespace quorvel
