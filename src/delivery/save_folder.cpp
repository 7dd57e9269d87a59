#include "delivery/save_folder.h"

#include "delivery/save_folder_checks.h"
#include "model/localized_text.h"
#include "platform/defaults.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>

namespace quorvel {

SaveFolder::SaveFolder(Defaults& defaults, FolderPicker picker, QObject* parent)
    : QObject(parent)
    , defaults(defaults)
    , picker(std::move(picker))
{
    if (const auto opened = open())
        currentFolder = opened->url;
}

std::optional<SaveFolder::Opened> SaveFolder::open() const
{
    const std::optional<QString> path = defaults.text(key());
    if (!path || !QDir::isAbsolutePath(*path) || !isUsableSaveFolder(*path))
        return std::nullopt;
    return Opened{QUrl::fromLocalFile(*path)};
}

void SaveFolder::chooseFolder(bool gone, std::function<void(bool)> completion)
{
    QPointer<SaveFolder> self(this);
    // The folder chosen before while it is there, else home; never wherever the last
    // dialog of the process happened to be.
    const std::optional<QString> before = defaults.text(key());
    const QString start =
        before && QDir::isAbsolutePath(*before) && QFileInfo(*before).isDir() ? *before : QDir::homePath();
    picker(pickerRequest(gone, start), [self, completion = std::move(completion)](std::optional<QString> chosen) {
        if (!self || !chosen || !QDir::isAbsolutePath(*chosen)) {
            completion(false);
            return;
        }
        const QString path = QDir::cleanPath(*chosen);
        if (!self->defaults.set(key(), path)) {
            completion(false);
            return;
        }
        self->setCurrent(QUrl::fromLocalFile(path));
        completion(true);
    });
}

FolderPickerRequest SaveFolder::pickerRequest(bool gone, const QString& startFolder)
{
    return {gone ? localizedText(QStringLiteral("That folder isn't there anymore. Choose a folder to save in."))
                 : localizedText(QStringLiteral("Choose the folder where Quorvel saves what you capture")),
            localizedText(QStringLiteral("Choose")), startFolder};
}

void SaveFolder::setCurrent(const std::optional<QUrl>& folder)
{
    if (folder == currentFolder)
        return;
    currentFolder = folder;
    Q_EMIT currentChanged();
}

} // namespace quorvel
