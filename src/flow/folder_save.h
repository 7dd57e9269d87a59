#pragma once

#include "delivery/save_folder_writer.h"
#include "flow/route_steps.h"
#include "model/app_action.h"
#include "model/payloads/payload.h"

#include <QList>
#include <QObject>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

namespace quorvel {

class Flow;
class History;
class Platform;
class Preferences;
class SaveFolder;
class UsageNotes;

// The name the files of one save start with: a page's site, "Dictation", "Clipboard", or
// the application the capture came from; none for a file handed over as it is. `action`
// is the one that started the send.
std::optional<QString> saveBaseName(const Payload& first, AppAction action, const RouteSteps::Source& source);

// What Undo of a save did with its files.
struct TrashCount {
    int moved = 0;
    int missing = 0; // gone from the folder already
    int failed = 0;
};
// Moves each file that is still there to the desktop's trash, with the note that lets the
// file manager put it back.
TrashCount moveToTrash(const QList<QUrl>& files);

// Saving a send into the user's folder: asking for a folder when there is none, the write
// off the main thread, the result with "Show in Folder" and Undo, and Undo itself. It
// connects itself as the flow's folder step. Main thread.
class FolderSave final : public QObject {
    Q_OBJECT
public:
    struct Services {
        Flow& flow;
        Platform& platform;
        History& history;
        UsageNotes& usage;
        SaveFolder& folder;
        std::function<void(const QString& sound)> play; // while sounds are on
        std::function<void(const QList<QUrl>& files)> reveal; // in the file manager, selected
        std::function<void(std::function<void()>)> inBackground;
    };

    static constexpr double savedLifetime = 8.0;

    explicit FolderSave(Services services, QObject* parent = nullptr);
    ~FolderSave() override;

    // Writes `items` (the capture first, then what follows it) into the folder; without a
    // usable folder it asks for one first, unless `skipChooser` says the user just chose
    // it, which then ends in "Couldn't save in …".
    void save(const QList<Payload>& items, const RouteSteps::Source& source, bool skipChooser);

private:
    struct Job {
        QList<Payload> items;
        RouteSteps::Source source;
    };
    void chooserClosed(bool chosen, const Job& job);
    void written(const SaveResult& result, const QString& folderName, const Job& job);
    void showCouldNotSave(const QString& folderName, const QString& message, const Job& job);
    void undo(const QList<QUrl>& files, const std::optional<QUuid>& entry);
    void chooseAnotherFolder(const Job& job);
    QString kindWord(const Job& job) const;

    Services services;
};

} // namespace quorvel
