#include "delivery/save_folder_picker.h"

#include <QFileDialog>

namespace quorvel {

FolderPicker folderDialogPicker()
{
    return [](const FolderPickerRequest& request, std::function<void(std::optional<QString>)> done) {
        auto* dialog = new QFileDialog(nullptr, request.message);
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
