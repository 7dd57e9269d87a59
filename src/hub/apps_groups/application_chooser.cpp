#include "hub/apps_groups/application_chooser.h"

#include "model/localized_text.h"
#include "platform/workspace.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace quorvel {

std::optional<QString> bundleIdentifierAt(const Workspace& workspace, const QString& path)
{
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return std::nullopt;
    for (const InstalledApplication& application : workspace.installedApplications())
        if (!application.bundleIdentifier.isEmpty() && QFileInfo(application.path).canonicalFilePath() == wanted)
            return application.bundleIdentifier;
    return std::nullopt;
}

ApplicationChooser desktopApplicationChooser(const Workspace& workspace)
{
    return [&workspace](std::function<void(std::optional<QString>)> done) {
        const ApplicationFolders folders = workspace.applicationFolders();
        QString start = QDir::homePath();
        for (const QString& folder : folders.folders)
            if (QFileInfo(folder).isDir()) {
                start = folder;
                break;
            }
        auto* dialog = new QFileDialog(nullptr, localizedText(QStringLiteral("Choose an app")), start);
        dialog->setAttribute(Qt::WA_DeleteOnClose);
        dialog->setFileMode(QFileDialog::ExistingFile);
        dialog->setAcceptMode(QFileDialog::AcceptOpen);
        if (!folders.entrySuffix.isEmpty())
            dialog->setNameFilter(localizedFormat(QStringLiteral("Applications (*%@)"), {folders.entrySuffix}));
        QObject::connect(dialog, &QFileDialog::finished, dialog, [dialog, done, &workspace](int result) {
            const QStringList files = dialog->selectedFiles();
            if (result != QDialog::Accepted || files.isEmpty())
                done(std::nullopt);
            else
                done(bundleIdentifierAt(workspace, files.first()));
        });
        dialog->show();
    };
}

} // namespace quorvel
