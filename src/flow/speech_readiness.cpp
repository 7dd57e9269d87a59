// Speech readiness: the language to listen in, whether this computer can recognise it,
// the permission to listen, and the panels that say why listening cannot start.

#include "flow/flow.h"
#include "flow/listening_starter.h"
#include "input/speech_access.h"
#include "model/localized_text.h"
#include "model/settings/preferences.h"
#include "platform/background_queue.h"
#include "platform/main_queue.h"
#include "platform/platform.h"

#include <QLocale>

namespace quorvel {

namespace {

constexpr qsizetype alternativesNamed = 3;

std::optional<QString> applicationLanguage()
{
    const QString language = QLocale().name().section(QLatin1Char('_'), 0, 0);
    return language.isEmpty() ? std::nullopt : std::optional<QString>(language);
}

} // namespace

void ListeningStarter::prepareListening(const std::shared_ptr<Active>& active)
{
    const std::optional<QString> stored = services.preferences.speechLocaleID();
    const QString fallback = services.defaultLocale ? services.defaultLocale() : defaultSpeechLocale();
    std::optional<QString> wanted = stored;
    if (active->request.kind == AppAction::voiceCommand)
        wanted = voiceCommandLanguage(
            stored, fallback, services.firstLocalization ? services.firstLocalization() : applicationLanguage());

    SpeechRecognizer& recognizer = services.platform.speechRecognizer();
    ListeningServices::AvailabilityCheck check = [&recognizer, wanted, fallback] {
        return SpeechSupport::availability(recognizer, wanted, fallback);
    };
    ListeningServices::AvailabilityDone done = [self = QPointer(this), active](SpeechAvailability availability) {
        if (self)
            self->availabilityKnown(active, availability);
    };
    if (services.runCheck) {
        services.runCheck(std::move(check), std::move(done));
        return;
    }
    runInBackground(QualityOfService::userInitiated, [check = std::move(check), done = std::move(done)] {
        performOnMainRunLoop([availability = check(), done] { done(availability); });
    });
}

void ListeningStarter::availabilityKnown(const std::shared_ptr<Active>& active, const SpeechAvailability& availability)
{
    // A listening abandoned meanwhile leaves nothing to start.
    if (!isCurrent(active))
        return;
    switch (availability.kind) {
    case SpeechAvailability::Kind::ready:
        requestSpeechAccess(
            services.platform.permissions(),
            [self = QPointer(this), active, locale = availability.locale](const std::optional<SpeechProblem>& problem) {
                if (self)
                    self->startListening(active, problem, locale);
            });
        return;
    case SpeechAvailability::Kind::needsDownload:
        miss(ListeningMiss::notStarted, [this, locale = availability.locale] { offerSpeechDownload(locale); });
        return;
    case SpeechAvailability::Kind::unavailable:
        miss(ListeningMiss::notStarted,
             [this, availability] { showSpeechUnavailable(availability.wanted, availability.alternatives); });
        return;
    }
}

void ListeningStarter::showSpeechUnavailable(const QString& wanted, const QList<SpeechLanguage>& alternatives)
{
    if (!flow)
        return;
    QString message =
        localizedText(QStringLiteral("Quorvel only listens on this computer and sends no audio to a server."));
    QStringList ready;
    for (const SpeechLanguage& language : alternatives.first(std::min(alternatives.size(), alternativesNamed)))
        ready.append(speechLocaleName(language.locale));
    if (!ready.isEmpty())
        message += localizedFormat(QStringLiteral(" Ready now: %@."), {ready.join(QStringLiteral(", "))});
    ResultView::Fields fields;
    fields.title = localizedFormat(QStringLiteral("%@ isn't available on this computer"), {wanted});
    fields.message = message;
    fields.isProblem = true;
    fields.actions = {ResultAction{QUuid::createUuid(), QStringLiteral("Voice settings"), [self = QPointer(this)] {
                                       if (!self || !self->flow)
                                           return;
                                       self->flow->closeResult();
                                       if (self->services.openVoiceSettings)
                                           self->services.openVoiceSettings();
                                   }}};
    flow->presentResult(std::move(fields));
}

void ListeningStarter::offerSpeechDownload(const QString& locale)
{
    if (!flow)
        return;
    const QString name = speechLocaleName(locale);
    ResultView::Fields fields;
    fields.title = localizedFormat(QStringLiteral("%@ needs a download"), {name});
    fields.message = localizedFormat(
        QStringLiteral("The speech model for %@ isn't on this computer yet. After the download, listening stays on "
                       "this computer."),
        {name});
    fields.isProblem = true;
    fields.actions = {
        ResultAction{QUuid::createUuid(), QStringLiteral("Download"), [self = QPointer(this), name, locale] {
                         if (self)
                             self->downloadSpeechModel(name, locale);
                     }}};
    flow->presentResult(std::move(fields));
}

void ListeningStarter::downloadSpeechModel(const QString& name, const QString& locale)
{
    if (!flow)
        return;
    ResultView::Fields progress;
    progress.title = localizedFormat(QStringLiteral("Downloading %@…"), {name});
    progress.message = localizedText(QStringLiteral("You can keep working."));
    flow->presentResult(std::move(progress));

    auto finished = [self = QPointer(this), name](const std::optional<QString>& error) {
        if (!self || !self->flow)
            return;
        if (!error) {
            self->flow->showResult(localizedFormat(QStringLiteral("%@ is ready"), {name}),
                                   QStringLiteral("Start dictating again."));
            return;
        }
        ResultView::Fields failed;
        failed.title = QStringLiteral("The download failed");
        failed.message = *error;
        failed.isProblem = true;
        self->flow->presentResult(std::move(failed));
    };
    if (services.downloadModel) {
        services.downloadModel(locale, std::move(finished));
        return;
    }
    // Models come with the desktop's speech packages; there is nothing to fetch here.
    performOnMainRunLoop(this, [finished] {
        finished(localizedText(QStringLiteral("Speech models come from your distribution's packages.")));
    });
}

void ListeningStarter::showCantListen(const SpeechProblem& problem)
{
    if (!flow)
        return;
    ResultView::Fields fields;
    fields.title = QStringLiteral("Can't listen yet");
    fields.message = problem.message();
    fields.isProblem = true;
    std::optional<Permissions::Pane> pane;
    if (problem.kind() == SpeechProblem::Kind::speechNotAllowed)
        pane = Permissions::Pane::speech;
    else if (problem.kind() == SpeechProblem::Kind::microphoneNotAllowed)
        pane = Permissions::Pane::microphone;
    if (pane)
        fields.actions = {
            ResultAction{QUuid::createUuid(), QStringLiteral("Open Settings"), [flow = flow, pane = *pane] {
                             if (flow)
                                 flow->openPrivacyFromResult(pane);
                         }}};
    flow->presentResult(std::move(fields));
}

} // namespace quorvel
