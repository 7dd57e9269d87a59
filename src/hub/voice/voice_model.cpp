#include "hub/voice/voice_model.h"

#include "input/speech_locale.h"
#include "input/speech_problem.h"
#include "input/voice_commands.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "platform/background_queue.h"
#include "platform/main_queue.h"
#include "platform/speech_recognizer.h"

#include <QPointer>

#include <algorithm>

namespace quorvel {

namespace {

QString howToInstall()
{
    return localizedText(QStringLiteral("Nothing is downloaded: install its pocketsphinx model under "
                                        "/usr/share/pocketsphinx/model, then open this page again."));
}

} // namespace

VoiceLoader speechEngineLoader(const SpeechRecognizer& recognizer, QString defaultLocale)
{
    return [&recognizer, defaultLocale = std::move(defaultLocale)](const std::optional<QString>& localeID,
                                                                   std::function<void(VoiceLoad)> done) {
        runInBackground(QualityOfService::userInitiated,
                        [&recognizer, defaultLocale, localeID, done = std::move(done)] {
                            VoiceLoad load;
                            load.languages = SpeechSupport::languages(recognizer);
                            load.availability = SpeechSupport::availability(load.languages, localeID, defaultLocale);
                            performOnMainRunLoop([load = std::move(load), done] { done(load); });
                        });
    };
}

VoiceModel::VoiceModel(Preferences& preferences, VoiceLoader loader, QString defaultLocale, QObject* parent)
    : QObject(parent)
    , preferences(preferences)
    , loader(std::move(loader))
    , defaultLocale(std::move(defaultLocale))
{
    connect(&preferences, &Preferences::speechLocaleIDChanged, this, &VoiceModel::load);
    load();
}

VoiceModel::~VoiceModel()
{
    // Loads still in flight find no model to finish into.
    ++*generation;
}

void VoiceModel::load()
{
    const int mine = ++*generation;
    // The model may be gone when the load ends; the shared count says so without touching it.
    std::weak_ptr<int> current = generation;
    loader(preferences.speechLocaleID(), [this, current, mine](VoiceLoad result) {
        const auto live = current.lock();
        if (!live || *live != mine)
            return;
        languages = std::move(result.languages);
        loaded = std::move(result.availability);
        Q_EMIT changed();
    });
}

QList<VoiceModel::Entry> VoiceModel::entries() const
{
    QList<Entry> made{
        {std::nullopt, localizedFormat(QStringLiteral("System language (%@)"), {languageDisplayName(defaultLocale)})}};
    for (const SpeechLanguage& language : languages) {
        const QString name = speechLocaleName(language.locale);
        made.append({language.locale,
                     language.installed ? name : localizedFormat(QStringLiteral("%@ (not installed)"), {name})});
    }
    return made;
}

std::optional<QString> VoiceModel::selection() const
{
    return preferences.speechLocaleID();
}

void VoiceModel::choose(const std::optional<QString>& localeID)
{
    preferences.setSpeechLocaleID(localeID);
}

VoiceModel::Note VoiceModel::note() const
{
    if (!loaded)
        return {};
    switch (loaded->kind) {
    case SpeechAvailability::Kind::ready:
        return {Note::Kind::ready,
                localizedFormat(QStringLiteral("%@ runs on this computer."), {speechLocaleName(loaded->locale)}),
                localizedText(QStringLiteral("No audio leaves it."))};
    case SpeechAvailability::Kind::needsDownload:
        return {Note::Kind::needsModel,
                localizedFormat(QStringLiteral("%@ needs its speech model."), {speechLocaleName(loaded->locale)}),
                howToInstall()};
    case SpeechAvailability::Kind::unavailable:
        return {Note::Kind::unavailable,
                localizedFormat(QStringLiteral("%@ can't run on this computer, so Quorvel won't listen in it. It "
                                               "never falls back to a server."),
                                {loaded->wanted}),
                howToInstall()};
    }
    return {};
}

QString VoiceModel::commandsIntro() const
{
    const bool polish = std::any_of(languages.begin(), languages.end(), [](const SpeechLanguage& language) {
        return language.installed && SpeechLocale(language.locale).language() == QLatin1String("pl");
    });
    return polish ? localizedText(QStringLiteral("After the shortcut, say one of these in English or Polish. Anything "
                                                 "else does nothing, and commands don't open other apps."))
                  : localizedText(QStringLiteral("After the shortcut, say one of these in English. Anything else does "
                                                 "nothing, and commands don't open other apps."));
}

QString VoiceModel::commandNames()
{
    QStringList names;
    for (const VoiceCommand command : {VoiceCommand::screenshot, VoiceCommand::record, VoiceCommand::stopRecording,
                                       VoiceCommand::cancel, VoiceCommand::sendFile, VoiceCommand::dictate})
        names.append(voiceCommandName(command));
    return names.join(QStringLiteral("  "));
}

} // namespace quorvel
