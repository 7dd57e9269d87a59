#include "delivery/save_folder_picker.h"

#include <QDir>
#include <QFileDialog>

namespace quorvel {

FolderPicker folderDialogPicker()
{
    return [](const FolderPickerRequest& request, std::function<void(std::optional<QString>)> done) {
        // Always set: left alone, a file dialog opens wherever the process's last one was.
        auto* dialog = new QFileDialog(nullptr, request.message,
                                       request.startFolder.isEmpty() ? QDir::homePath() : request.startFolder);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::Directory);
        dialog->setOption(QFileDialog::ShowDirsOnly);
        dialog->setLabelText(QFileDialog::Accept, request.acceptLabel);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            const QStringList chosen = dialog->selectedFiles();
            if (result == QDialog::Accepted && !chosen.isEmpty())
                done(chosen.first());
            else
                done(std::nullopt);
        });
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    };
}

} // namespace quorvel
