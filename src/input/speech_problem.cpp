#include "input/speech_problem.h"

#include "model/localized_text.h"

#include <QLocale>
#include <QRegularExpression>

namespace quorvel {

QString SpeechProblem::message() const
{
    switch (problemKind) {
    case Kind::noLocalModel:
        return localizedFormat(
            QStringLiteral(
                "%@ can't be recognized on this computer without a server, so Quorvel won't listen in that language."),
            {payload});
    case Kind::failed:
        return payload;
    case Kind::speechNotAllowed:
        return localizedText(QStringLiteral("Speech Recognition is not allowed for Quorvel."));
    case Kind::microphoneNotAllowed:
        return localizedText(QStringLiteral("Microphone access is not allowed for Quorvel."));
    case Kind::noMicrophone:
        return localizedText(QStringLiteral("No microphone is available."));
    }
    return payload;
}

QString speechLocaleName(const QString& localeIdentifier)
{
    const QLocale locale(localeIdentifier);
    const QString language = localeIdentifier.section(QRegularExpression(QStringLiteral("[-_]")), 0, 0);
    if (locale.language() == QLocale::C ||
        language.compare(QLocale::languageToCode(locale.language()), Qt::CaseInsensitive) != 0)
        return localeIdentifier;
    const QString languageName = QLocale::languageToString(locale.language());
    if (!localeIdentifier.contains(QRegularExpression(QStringLiteral("[-_]"))))
        return languageName;
    return QStringLiteral("%1 (%2)").arg(languageName, QLocale::territoryToString(locale.territory()));
}

} // namespace quorvel
