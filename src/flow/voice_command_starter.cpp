// Voice commands: one short spoken command, recognised from the interim text as soon as
// it matches, or judged once from the final words when the listening ends.

#include "flow/flow.h"
#include "flow/listening_starter.h"
#include "flow/starters.h"
#include "model/localized_text.h"

namespace quorvel {

namespace {

QString commandHint()
{
    QStringList names;
    for (const VoiceCommand command : {VoiceCommand::screenshot, VoiceCommand::record, VoiceCommand::stopRecording,
                                       VoiceCommand::cancel, VoiceCommand::sendFile, VoiceCommand::dictate})
        names.append(localizedText(voiceCommandName(command)));
    return names.join(QStringLiteral(", "));
}

} // namespace

void ListeningStarter::startVoiceCommand()
{
    if (!flow)
        return;
    const std::optional<AppAction> kind = flow->listeningKind();
    if (kind == AppAction::voiceCommand) {
        // Triggered again: the listening is abandoned without a word.
        cancelListening();
        return;
    }
    if (kind)
        return;
    // Shared by the interim check and the final judgement, so that one command runs at
    // most and at most one message says that nothing was done.
    auto handled = std::make_shared<bool>(false);
    const QPointer<ListeningStarter> self(this);
    ListeningRequest request;
    request.kind = AppAction::voiceCommand;
    request.title = QStringLiteral("Say a command");
    request.hint = commandHint();
    request.onWords = [self, handled](const QString& words) {
        if (self)
            self->handleVoiceCommand(words, handled);
    };
    request.onPartial = [self, handled](const QString& text) {
        if (self)
            self->checkPartialCommand(text, handled);
    };
    request.timeLimit = commandTimeLimit;
    begin(std::move(request));
}

void ListeningStarter::checkPartialCommand(const QString& text, const std::shared_ptr<bool>& handled)
{
    if (*handled)
        return;
    const std::optional<VoiceCommand> command = matchVoiceCommand(text);
    if (!command)
        return;
    *handled = true;
    if (speech)
        speech->cancel();
    endListening();
    runVoiceCommand(*command);
}

void ListeningStarter::handleVoiceCommand(const QString& words, const std::shared_ptr<bool>& handled)
{
    if (*handled)
        return;
    *handled = true;
    if (const std::optional<VoiceCommand> command = matchVoiceCommand(words)) {
        runVoiceCommand(*command);
        return;
    }
    const QString tail = QStringLiteral("Nothing was done. Commands are in English or Polish.");
    const bool heardSomething = !words.trimmed().isEmpty();
    const QString title = heardSomething ? QStringLiteral("Not a command") : QStringLiteral("No command heard");
    const QString message =
        heardSomething ? localizedFormat(QStringLiteral("Heard “%@”. ") + tail, {words}) : localizedText(tail);
    showNothingDone(title, message, [self = QPointer(this)] {
        if (!self)
            return;
        if (self->flow)
            self->flow->closeResult();
        self->startVoiceCommand();
    });
}

void ListeningStarter::runVoiceCommand(VoiceCommand command)
{
    if (!flow)
        return;
    const Starters& starters = flow->connectedStarters();
    auto stopRecording = [this](bool discard) {
        if (!flow->recorder()) {
            flow->showResult(QStringLiteral("Nothing is recording"), QStringLiteral("Nothing was done."));
            return;
        }
        if (services.stopRecording)
            services.stopRecording(discard);
    };
    switch (command) {
    case VoiceCommand::screenshot:
        if (starters.startScreenshot)
            starters.startScreenshot(false, false);
        return;
    case VoiceCommand::record:
        if (!flow->recorder() && starters.startRecording)
            starters.startRecording();
        return;
    case VoiceCommand::stopRecording:
        return stopRecording(false);
    case VoiceCommand::cancel:
        return stopRecording(true);
    case VoiceCommand::sendFile:
        if (starters.takeFiles)
            starters.takeFiles();
        return;
    case VoiceCommand::dictate:
        startDictation(QStringLiteral("Speak now. Nothing is sent until you stop, and the message stays unsent."));
        return;
    }
}

} // namespace quorvel
