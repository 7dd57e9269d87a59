#include "flow/flow.h"

#include "flow/question_join.h"
#include "model/settings/preferences.h"

#include <QMimeDatabase>
#include <algorithm>

namespace quorvel {

namespace {

bool namesMovie(const QString& fileName)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName, QMimeDatabase::MatchExtension);
    const auto isVideo = [](const QString& name) { return name.startsWith(QLatin1String("video/")); };
    const QStringList ancestors = type.allAncestors();
    return isVideo(type.name()) || std::any_of(ancestors.begin(), ancestors.end(), isVideo);
}

} // namespace

Flow::Flow(const FlowServices& services, QObject* parent)
    : QObject(parent)
    , services(services)
{
    steps.handOff = [this](const Payload& payload, const std::optional<AgentTarget>& target,
                           const RouteSteps::Source& source,
                           bool sendAfterPaste) { handOff(payload, target, source, sendAfterPaste); };
    steps.showHandoffOutcome = [this](const HandoffReport& report) { showHandoffOutcome(report); };
    steps.showQuickPicker = std::bind_front(&Flow::showQuickPicker, this);
    steps.showMarkup = std::bind_front(&Flow::showMarkup, this);
}

Flow::~Flow() = default;

Payload Flow::handOverFiles(const QUrl& file)
{
    if (namesMovie(file.fileName()))
        return Payload::Video{file, false};
    return Payload::File{file};
}

QList<Payload> Flow::payloadsInUse() const
{
    QList<Payload> held = waiting + send.pendingFollowUps;
    if (auto picked = quickPickerPayload())
        held.append(std::move(*picked));
    return held;
}

bool Flow::takeSendFlag()
{
    const bool sends = returnFollowsPaste(send.sendOverride, services.preferences.afterPaste(), send.sendFlipped);
    send.sendFlipped = false;
    send.sendOverride.reset();
    return sends;
}

void Flow::sendToClipboard()
{
    send.sendChoice = SendChoice{SendChoice::Clipboard{}};
    send.voiceNext = false;
    send.questionNext.reset();
    send.stackNext = false;
    send.pendingFollowUps.clear();
}

} // namespace quorvel
