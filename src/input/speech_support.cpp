#include "input/speech_support.h"

#include "input/speech_locale.h"
#include "input/speech_problem.h"
#include "platform/speech_recognizer.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <functional>

namespace quorvel {

QList<SpeechLanguage> SpeechSupport::languages(const SpeechRecognizer& recognizer)
{
    QStringList installed;
    for (const QString& locale : recognizer.installedLocales())
        installed.append(SpeechLocale(locale).identifier());
    QList<SpeechLanguage> languages;
    for (const QString& locale : recognizer.supportedLocales()) {
        const QString identifier = SpeechLocale(locale).identifier();
        languages.append({identifier, installed.contains(identifier)});
    }
    std::stable_sort(languages.begin(), languages.end(), [](const SpeechLanguage& a, const SpeechLanguage& b) {
        return QString::localeAwareCompare(speechLocaleName(a.locale).toCaseFolded(),
                                           speechLocaleName(b.locale).toCaseFolded()) < 0;
    });
    return languages;
}

SpeechAvailability SpeechSupport::availability(const QList<SpeechLanguage>& languages,
                                               const std::optional<QString>& localeIdentifier,
                                               const QString& defaultLocale)
{
    const SpeechLocale wanted(localeIdentifier.value_or(defaultLocale));
    const std::array<std::function<bool(const SpeechLanguage&)>, 4> passes{
        [&](const SpeechLanguage& candidate) {
            return SpeechLocale(candidate.locale).identifier() == wanted.identifier();
        },
        [&](const SpeechLanguage& candidate) {
            const SpeechLocale locale(candidate.locale);
            return locale.language() == wanted.language() && locale.region() == wanted.region();
        },
        [&](const SpeechLanguage& candidate) {
            return candidate.installed && SpeechLocale(candidate.locale).language() == wanted.language();
        },
        [&](const SpeechLanguage& candidate) { return SpeechLocale(candidate.locale).language() == wanted.language(); },
    };
    for (const auto& fits : passes) {
        const auto match = std::find_if(languages.begin(), languages.end(), fits);
        if (match == languages.end())
            continue;
        SpeechAvailability found;
        found.kind = match->installed ? SpeechAvailability::Kind::ready : SpeechAvailability::Kind::needsDownload;
        found.locale = match->locale;
        return found;
    }
    SpeechAvailability missing;
    missing.wanted = speechLocaleName(wanted.identifier());
    std::copy_if(languages.begin(), languages.end(), std::back_inserter(missing.alternatives),
                 [](const SpeechLanguage& language) { return language.installed; });
    return missing;
}

SpeechAvailability SpeechSupport::availability(const SpeechRecognizer& recognizer,
                                               const std::optional<QString>& localeIdentifier,
                                               const QString& defaultLocale)
{
    return availability(languages(recognizer), localeIdentifier, defaultLocale);
}

QString speechLocaleForSystemLanguage(const QString& language)
{
    // "C" and "POSIX" (LANG=C.UTF-8) name no language: they are the untranslated English
    // that the installed American English model hears.
    const QString code = SpeechLocale(language.section(QLatin1Char('.'), 0, 0)).language();
    if (code.isEmpty() || code == QLatin1String("c") || code == QLatin1String("posix"))
        return QStringLiteral("en-US");
    return SpeechLocale(language).identifier();
}

QString defaultSpeechLocale()
{
    const QStringList preferred = QLocale::system().uiLanguages();
    return speechLocaleForSystemLanguage(preferred.isEmpty() ? QLocale().name() : preferred.first());
}

QString languageDisplayName(const QString& localeIdentifier)
{
    const QString language = SpeechLocale(localeIdentifier).language();
    const QString named = speechLocaleName(language.isEmpty() ? localeIdentifier : language);
    return named.isEmpty() ? localeIdentifier : named;
}

} // namespace quorvel
