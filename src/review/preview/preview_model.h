#pragma once

#include "model/agents/agent_target.h"
#include "model/payloads/payload.h"
#include "review/video/video_review_model.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel {

class SaveFolder;

// The destination value that stands for saving into the chosen folder.
inline const QString saveInFolderTargetID = QStringLiteral("quorvel.save-in-folder");

// The last stop before a capture goes out: its text as the user edits it, the chosen
// destination (an agent target by its full identifier, so that one window or one chat tab
// stays that window or tab, or the folder), the picture, the detail line and, for a
// movie, the player. Main thread only.
class PreviewModel final : public QObject {
    Q_OBJECT
public:
    struct Services {
        QList<AgentTarget> choices; // the agents offered, in order
        // The detail line and picture of a payload; they read files.
        std::function<QString(const Payload&)> summary;
        std::function<std::optional<QImage>(const Payload&)> thumbnail;
        VideoReviewModel::Services video;
    };

    PreviewModel(Payload payload, const std::optional<AgentTarget>& target, Services services,
                 QObject* parent = nullptr);

    const Payload& payload() const { return captured; }
    const QString& text() const { return editedText; }
    void setText(const QString& text);
    const std::optional<QString>& targetID() const { return target; }
    const std::optional<QString>& lastAgentID() const { return lastAgent; }
    const std::optional<QImage>& thumbnail() const { return picture; }
    const QString& detail() const { return detailLine; }
    const QList<AgentTarget>& choices() const { return offered; }

    // The user chose a destination in the list. Choosing the folder while none is set asks
    // for one, and a chooser that ends without one goes back to the last agent.
    void chooseTarget(const std::optional<QString>& id, SaveFolder& folder);

    std::optional<AgentTarget> selectedChoice() const;
    bool savesToFolder() const { return target == saveInFolderTargetID; }
    std::optional<QUrl> videoURL() const;
    // The player, made on first use; none unless the payload is a movie.
    VideoReviewModel* video();
    // What the buttons hand on: a text with the user's edits, anything else as captured.
    Payload outgoingPayload() const;
    // Whether the preview offers to press Return after the paste; a send that outside
    // input started never does.
    bool sendOffered() const { return offersSend; }
    void setSendOffered(bool offered);

Q_SIGNALS:
    void changed();

private:
    void setTargetID(const std::optional<QString>& id);
    void folderChosen(bool chosen);

    Services services;
    Payload captured;
    QString editedText;
    std::optional<QString> target;
    std::optional<QString> lastAgent;
    std::optional<QImage> picture;
    QString detailLine;
    QList<AgentTarget> offered;
    bool videoMade = false;
    bool offersSend = true;
    std::unique_ptr<VideoReviewModel> player;
};

// The buttons of the preview and their states.
struct PreviewButtons {
    bool markUp = false;
    bool pasteAndSend = false;
    bool save = false; // shown in place of Paste
    bool saveEnabled = false;
    bool paste = false;
    bool pasteEnabled = false;

    bool operator==(const PreviewButtons&) const = default;
};

PreviewButtons previewButtons(const PreviewModel& model, bool folderIsSet, bool canSave, bool canMarkUp);

// The list's title of a destination: the agent's name, "%@ (closed)" when it does not run,
// and the window's title after a dot for one window.
QString previewTargetTitle(const AgentTarget& target, bool running);

} // namespace quorvel
