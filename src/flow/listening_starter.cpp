// The listening machinery every spoken input shares: one listening at a time, from the
// request through the checks to the listener and its panel, and the ways it ends.

#include "flow/listening_starter.h"

#include "flow/flow.h"
#include "flow/starters.h"
#include "input/mic_level.h"
#include "input/modern_speech_session.h"
#include "model/settings/preferences.h"
#include "panels/panel/floating_panel.h"
#include "platform/main_queue.h"
#include "platform/platform.h"
#include "review/listening/listening_model.h"
#include "review/listening/listening_view.h"

namespace quorvel {

ListeningStarter::ListeningStarter(ListeningServices given, QObject* parent)
    : QObject(parent)
    , services(std::move(given))
    , flow(&services.flow)
{
}

ListeningStarter::~ListeningStarter()
{
    if (speech)
        speech->cancel();
}

void ListeningStarter::connectTo(Starters& starters)
{
    starters.startDictation = [self = QPointer(this)](const QString& hint) {
        if (self)
            self->startDictation(hint);
    };
    starters.startVoiceCommand = [self = QPointer(this)] {
        if (self)
            self->startVoiceCommand();
    };
}

void ListeningStarter::listen(ListeningRequest request)
{
    if (current) {
        if (request.onMissed)
            request.onMissed(ListeningMiss::notStarted);
        return;
    }
    begin(std::move(request));
}

void ListeningStarter::begin(ListeningRequest request)
{
    current = std::make_shared<Active>(Active{std::move(request)});
    const std::shared_ptr<Active> active = current;
    if (flow)
        flow->setListeningKind(active->request.kind);
    // The hook may have ended the listening already.
    if (isCurrent(active))
        prepareListening(active);
}

std::unique_ptr<SpeechListening> ListeningStarter::makeListener(AppAction kind)
{
    if (services.makeListener)
        return services.makeListener(kind);
    Platform& platform = services.platform;
    const SpeechServices speechServices{platform.audioInput(), platform.speechRecognizer(), platform.scheduler(),
                                        services.micLevel};
    // Commands are a closed list: listening for those phrases alone recognises them far
    // more reliably than free speech does.
    return std::make_unique<ModernSpeechSession>(
        speechServices, kind == AppAction::voiceCommand ? voiceCommandPhrases() : QStringList());
}

void ListeningStarter::startListening(const std::shared_ptr<Active>& active,
                                      const std::optional<SpeechProblem>& problem, const QString& locale)
{
    if (!isCurrent(active))
        return;
    if (problem) {
        miss(ListeningMiss::notStarted, [this, problem = *problem] { showCantListen(problem); });
        return;
    }
    const ListeningRequest& request = active->request;
    const ColorScheme scheme = services.preferences.colorScheme();
    auto* shownModel = new ListeningModel(request.hint);
    const QPointer<ListeningStarter> self(this);
    auto* view = new ListeningView(ListeningView::Fields{shownModel, request.title, request.doneTitle,
                                                         [self] {
                                                             if (self)
                                                                 self->stopListening();
                                                         },
                                                         [self] {
                                                             if (self)
                                                                 self->cancelListening();
                                                         }},
                                   services.micLevel, scheme);
    auto* shownPanel = new FloatingPanel(services.platform.screens(), scheme, view);
    shownModel->setParent(shownPanel);
    shownPanel->setOnEscape([self] {
        if (self)
            self->cancelListening();
    });
    model = shownModel;
    panel.show(shownPanel);
    shownPanel->placeAtCorner(services.preferences.panelCorner(), false);
    speech = makeListener(request.kind);

    const std::optional<SpeechProblem> startProblem = speech->start(
        locale,
        [self, active](const QString& text) {
            if (self)
                self->listeningUpdated(active, text);
        },
        [self, active](const SpeechResult& result) {
            if (self)
                self->listeningEnded(active, result);
        });
    if (startProblem) {
        // A missing microphone is something the user can mend, told like a refused one;
        // anything else is the listener's own failure.
        const bool userCanMend = startProblem->kind() != SpeechProblem::Kind::failed &&
            startProblem->kind() != SpeechProblem::Kind::noLocalModel;
        miss(ListeningMiss::notStarted, [this, problem = *startProblem, userCanMend] {
            if (userCanMend)
                showCantListen(problem);
            else if (flow)
                flow->showResult(QStringLiteral("Could not start listening"), problem.message());
        });
        return;
    }
    if (!isCurrent(active))
        return;
    // The limit counts from when the microphone hears, so that a slow model load takes no
    // time from the speaker, and it belongs to this listening alone: the end of the
    // listening cancels it, so it never stops a later one.
    if (request.timeLimit)
        speech->whenHearing([self, active, limit = *request.timeLimit] {
            if (!self || !self->isCurrent(active))
                return;
            self->timeLimit.start(self->services.platform.scheduler(), limit, [self, active] {
                if (self && self->isCurrent(active) && self->speech)
                    self->speech->stop();
            });
        });
    if (stopPending) {
        stopPending = false;
        speech->stop();
    }
}

void ListeningStarter::listeningUpdated(const std::shared_ptr<Active>& active, const QString& text)
{
    if (!isCurrent(active))
        return;
    if (model)
        model->setHeard(text);
    // The card grows with the words: the panel is fitted and kept inside the screen.
    if (FloatingPanel* shownPanel = panel.panel())
        shownPanel->placeAtCorner(services.preferences.panelCorner(), false);
    if (const auto onPartial = active->request.onPartial)
        onPartial(text);
}

void ListeningStarter::listeningEnded(const std::shared_ptr<Active>& active, const SpeechResult& result)
{
    if (!isCurrent(active))
        return;
    if (const auto* problem = std::get_if<SpeechProblem>(&result)) {
        // The interim words the panel showed are not handed on.
        miss(ListeningMiss::failed, [this, message = problem->message()] {
            if (flow)
                flow->showResult(QStringLiteral("Listening stopped"), message);
        });
        return;
    }
    const auto onWords = active->request.onWords;
    endListening();
    if (onWords)
        onWords(std::get<QString>(result));
}

void ListeningStarter::stopListening()
{
    if (speech)
        speech->stop();
}

void ListeningStarter::cancelListening()
{
    if (!current)
        return;
    if (speech)
        speech->cancel();
    miss(ListeningMiss::cancelled, {});
}

void ListeningStarter::miss(ListeningMiss reason, const std::function<void()>& explain)
{
    const auto onMissed = current ? current->request.onMissed : nullptr;
    endListening();
    if (explain)
        explain();
    if (onMissed)
        onMissed(reason);
}

void ListeningStarter::endListening()
{
    current.reset();
    timeLimit.cancel();
    stopPending = false;
    fromHold = false;
    panel.close();
    model = nullptr;
    if (speech) {
        // The end often comes from inside one of the listener's own callbacks: it goes on
        // a later turn, not under its feet.
        std::shared_ptr<SpeechListening> retired(std::move(speech));
        performOnMainRunLoop([retired] {});
    }
    if (flow)
        flow->setListeningKind(std::nullopt);
}

} // namespace quorvel
