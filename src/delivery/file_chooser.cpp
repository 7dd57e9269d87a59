#include "delivery/file_chooser.h"

#include <QDir>
#include <QFileDialog>

namespace quorvel {

FileChooser fileDialogChooser()
{
    return [](const FileChooserRequest& request, std::function<void(QList<QUrl>)> done) {
        // Always set: left alone, a file dialog opens wherever the process's last one was.
        auto* dialog = new QFileDialog(nullptr, request.message, QDir::homePath());
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFiles);
        dialog->setLabelText(QFileDialog::Accept, request.acceptLabel);
        QObject::connect(dialog, &QDialog::finished, dialog, [dialog, done = std::move(done)](int result) {
            done(result == QDialog::Accepted ? dialog->selectedUrls() : QList<QUrl>());
        });
        dialog->show();
        dialog->raise();
        dialog->activateWindow();
    };
}

} // namespace quorvel
