#include "review/preview/preview_model.h"

#include "delivery/save_folder.h"
#include "delivery/window_listing.h"
#include "model/localized_text.h"
#include "platform/main_queue.h"

#include <QMimeDatabase>
#include <QPointer>

#include <algorithm>

namespace quorvel {

namespace {

bool isMovieFile(const QUrl& url)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(url.toLocalFile(), QMimeDatabase::MatchExtension);
    return type.isValid() && !type.isDefault() && type.name().startsWith(QLatin1String("video/"));
}

} // namespace

PreviewModel::PreviewModel(Payload payload, const std::optional<AgentTarget>& given, Services services, QObject* parent)
    : QObject(parent)
    , services(std::move(services))
    , captured(std::move(payload))
    , offered(this->services.choices)
{
    if (const auto* text = std::get_if<Payload::Text>(&captured.value()))
        editedText = text->text;
    if (given) {
        // A window or a chat tab is offered as itself, beside its application.
        const QString id = given->id();
        const bool listed =
            std::any_of(offered.cbegin(), offered.cend(), [&](const AgentTarget& choice) { return choice.id() == id; });
        if (!listed)
            offered.prepend(*given);
        target = id;
        lastAgent = id;
    }

    if (videoURL()) {
        // Reading a movie's length and first frame takes a while: the panel shows first.
        this->services.video.inBackground([model = QPointer(this), copy = captured, summary = this->services.summary,
                                           thumbnail = this->services.thumbnail] {
            QString detail = summary(copy);
            std::optional<QImage> frame = thumbnail(copy);
            performOnMainRunLoop([model, detail = std::move(detail), frame = std::move(frame)] {
                if (!model)
                    return;
                model->detailLine = detail;
                Q_EMIT model->changed();
                model->picture = frame;
                Q_EMIT model->changed();
            });
        });
    } else {
        detailLine = this->services.summary(captured);
        picture = this->services.thumbnail(captured);
    }
}

void PreviewModel::setText(const QString& text)
{
    if (text == editedText)
        return;
    editedText = text;
    Q_EMIT changed();
}

void PreviewModel::setTargetID(const std::optional<QString>& id)
{
    target = id;
    Q_EMIT changed();
}

void PreviewModel::chooseTarget(const std::optional<QString>& id, SaveFolder& folder)
{
    if (id == target)
        return;
    setTargetID(id);
    if (id != saveInFolderTargetID) {
        lastAgent = id;
        return;
    }
    if (folder.current())
        return;
    folder.chooseFolder(false, [model = QPointer(this)](bool chosen) {
        if (model)
            model->folderChosen(chosen);
    });
}

void PreviewModel::folderChosen(bool chosen)
{
    if (!chosen && savesToFolder())
        setTargetID(lastAgent);
}

std::optional<AgentTarget> PreviewModel::selectedChoice() const
{
    if (savesToFolder() || !target)
        return std::nullopt;
    for (const AgentTarget& choice : offered)
        if (choice.id() == *target)
            return choice;
    return std::nullopt;
}

std::optional<QUrl> PreviewModel::videoURL() const
{
    if (const auto* video = std::get_if<Payload::Video>(&captured.value()))
        return video->url;
    if (const auto* file = std::get_if<Payload::File>(&captured.value()); file && isMovieFile(file->url))
        return file->url;
    return std::nullopt;
}

VideoReviewModel* PreviewModel::video()
{
    if (!videoMade) {
        videoMade = true;
        if (const std::optional<QUrl> movie = videoURL())
            player = std::make_unique<VideoReviewModel>(*movie, services.video);
    }
    return player.get();
}

Payload PreviewModel::outgoingPayload() const
{
    if (std::holds_alternative<Payload::Text>(captured.value()))
        return Payload::Text{editedText};
    return captured;
}

void PreviewModel::setSendOffered(bool offered)
{
    if (offersSend == offered)
        return;
    offersSend = offered;
    Q_EMIT changed();
}

PreviewButtons previewButtons(const PreviewModel& model, bool folderIsSet, bool canSave, bool canMarkUp)
{
    PreviewButtons buttons;
    const std::optional<AgentTarget> agent = model.selectedChoice();
    buttons.markUp = canMarkUp && std::holds_alternative<Payload::Image>(model.payload().value());
    buttons.pasteAndSend = model.sendOffered() && agent && !agent->isTerminal && !model.savesToFolder();
    buttons.save = model.savesToFolder();
    buttons.saveEnabled = buttons.save && canSave && folderIsSet;
    buttons.paste = !model.savesToFolder();
    buttons.pasteEnabled = buttons.paste && agent.has_value();
    return buttons;
}

QString previewTargetTitle(const AgentTarget& target, bool running)
{
    QString name = target.name;
    if (target.window)
        name =
            localizedFormat(QStringLiteral("%@ · %@"), {target.name, displayTitle(target.window->title, target.name)});
    return running ? name : localizedFormat(QStringLiteral("%@ (closed)"), {name});
}

} // namespace quorvel
