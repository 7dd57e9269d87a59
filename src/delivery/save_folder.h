#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace quorvel {

class Defaults;

// What the folder picker shows: the line that says what to choose, the label of the
// button that takes the folder, and the folder it opens in.
struct FolderPickerRequest {
    QString message;
    QString acceptLabel;
    QString startFolder;
    bool operator==(const FolderPickerRequest&) const = default;
};

// Shows a folder picker and returns at once; later calls `done` with the chosen folder's
// path, or none when the user cancelled. Tests put their own in place of the dialog.
using FolderPicker =
    std::function<void(const FolderPickerRequest& request, std::function<void(std::optional<QString>)> done)>;

// The folder the user chose for saving captures as files, remembered by its path across
// launches. The files themselves are written by `savePayloads` (save_folder_writer.h).
class SaveFolder : public QObject {
    Q_OBJECT

public:
    // An opened folder. Linux grants access by path, so nothing has to be given back.
    struct Opened {
        QUrl url;
    };

    // The defaults key of the folder's path.
    static QString key() { return QStringLiteral("saveFolderBookmark"); }

    // Looks the stored folder up once, for `current`.
    SaveFolder(Defaults& defaults, FolderPicker picker, QObject* parent = nullptr);

    // The chosen folder as last looked up, for display; none when there is no usable one.
    std::optional<QUrl> current() const { return currentFolder; }

    // The stored folder when captures can be saved there now: it exists, is a folder, can
    // be written and is not in a Trash. None otherwise (also when it moved or vanished).
    // Any thread: it reads only the defaults store and the file system.
    std::optional<Opened> open() const;

    // Lets the user choose a folder and stores it. `gone` says that the folder chosen
    // before is not there anymore. Returns at once; `completion` learns whether a folder
    // was chosen and stored.
    void chooseFolder(bool gone, std::function<void(bool)> completion);

    // The picker's texts, localised, opening in `startFolder`.
    static FolderPickerRequest pickerRequest(bool gone, const QString& startFolder = QString());

Q_SIGNALS:
    void currentChanged();

private:
    void setCurrent(const std::optional<QUrl>& folder);

    Defaults& defaults;
    FolderPicker picker;
    std::optional<QUrl> currentFolder;
};

} // namespace quorvel
